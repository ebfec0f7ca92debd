// The editor's frame drawn headlessly: the GUI library's asserts (on in every
// build) abort at an unclosed window, menu or push, so frames that end here
// were balanced.
#include "editor/Console.h"
#include "editor/Editor.h"

#include "core/GameLoop.h"
#include "core/GlobalFlags.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "factory/Factory.h"
#include "game/AnimatorMGR.h"
#include "graphics/GraphicsManager.h"
#include "physics/PhysicsSystem.h"
#include "support/ImGuiHarness.h"
#include "support/RepositoryData.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <filesystem>
#include <iostream>
#include <string>

namespace fs = std::filesystem;

namespace
{
// Sends std::cout into ConsoleBuffer for the length of a test, so printed text shows up in the
// console window. The editor, the buffer and the pause flags are shared by the whole process, so
// each of them is set back at the end.
class EditorFrame : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        ResetEditor();
        // Kept before the buffer is emptied, so TearDown can give back the text that was there
        // before the test.
        mOldConsole = ConsoleBuffer.str();
        ConsoleBuffer.str(std::string());
        // As the program does from start-up on.
        mOldOut = std::cout.rdbuf(ConsoleBuffer.rdbuf());
    }
    void TearDown() override
    {
        // Runs while std::cout still writes to ConsoleBuffer, so whatever it prints lands there
        // and is then overwritten by the restored text.
        WorldFixture::TearDown();
        std::cout.rdbuf(mOldOut);
        ResetEditor();
        ConsoleBuffer.str(mOldConsole);
        // Resets only the stream's error flags; the text restored on the line above stays.
        ConsoleBuffer.clear();
        gPaused = false;
        gPauseMenuShown = true;
        gOptionsMenuShown = false;
    }

    // Called both before and after a test, because the editor outlives the world and would
    // otherwise carry pointers to objects of an earlier one.
    static void ResetEditor()
    {
        Editor* editor = Editor::GetInstance();
        editor->mPlaying = false;
        editor->mConsoleOpen = false;
        editor->mCurrentSpace = nullptr;
        editor->mSelected = nullptr;
        editor->mCurrentFile.clear();
    }

    // The shipped level's file with the rest of the repository's Data beside
    // it, read by the real creators.
    void LoadShippedLevel(const std::string& fileName)
    {
        RegisterMainCreators(*Factory::GetInstance());
        AnimatorMGR::GetInstance()->Initialize();
        PhysicsSystem::GetInstance()->Initialize();
        GraphicsManager::GetInstance()->Initialize();
        for (const fs::directory_entry& entry : fs::directory_iterator(RepositoryData()))
        {
            const fs::path target = mScratch.Path() / "Data" / entry.path().filename();
            if (!fs::exists(target))
                fs::create_directory_symlink(entry.path(), target);
        }
        // The level is a copy, so the repository's file is not the one in use. Data/Levels must
        // already be a real folder in the scratch area: if the loop had linked it, source and
        // target would be the same file and copy_file would throw.
        fs::copy_file(RepositoryData() / "Levels" / fileName,
                      mScratch.Path() / "Data" / "Levels" / fileName);
        gObjectManager.LoadLevel(fileName);
    }

    Editor& editor = *Editor::GetInstance();
    std::string mOldConsole;
    std::streambuf* mOldOut = nullptr;
};

// ImGui keeps a window after it stops being drawn, so finding it by name is not enough. WasActive
// is carried over from the frame before, so a window first drawn in the latest frame still counts
// as not shown; run at least two frames before asking.
const ImGuiWindow* Window(const char* name)
{
    const ImGuiWindow* window = ImGui::FindWindowByName(name);
    return window != nullptr && window->WasActive ? window : nullptr;
}
} // namespace

TEST_F(EditorFrame, EmptyWorldDrawsBalancedFramesWithAndWithoutTheConsole)
{
    ImGuiHarness gui;
    gui.RunEditorFrames(editor, 3);
    EXPECT_EQ(Window("Console"), nullptr);
    EXPECT_EQ(editor.mCurrentSpace, nullptr);

    editor.mConsoleOpen = true;
    std::cout << "a line\n";
    gui.RunEditorFrames(editor, 3);
    EXPECT_NE(Window("Console"), nullptr);
    EXPECT_EQ(editor.mCurrentSpace, nullptr);
}

class ShippedLevelFrame : public EditorFrame, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(ShippedLevelFrame, DrawsBalancedFramesOnTheLoadedLevel)
{
    LoadShippedLevel(GetParam());
    // Stops here if nothing was loaded, since front() on an empty list below would be undefined.
    ASSERT_FALSE(gObjectManager.mObjects.empty());
    ImGuiHarness gui;
    editor.mConsoleOpen = true;
    gui.RunEditorFrames(editor, 4);
    EXPECT_EQ(editor.mCurrentSpace, gObjectManager.mObjects.front());
    EXPECT_NE(Window("Console"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelFrame,
                         ::testing::Values("SarvoltLogo.json", "MainMenu.json", "Tutorial.json"));

TEST_F(EditorFrame, TheFirstLiveTopLevelObjectBecomesTheCurrentSpace)
{
    Space* first = NewSpace("First");
    Space* second = NewSpace("Second");
    Space* third = NewSpace("Third");
    ImGuiHarness gui;

    // The dead space is still first in the list, so taking simply the first entry would choose it;
    // "Second" is the first live one.
    gObjectManager.DestroyObject(first); // listed until the flush
    editor.mCurrentSpace = nullptr;
    gui.RunEditorFrames(editor, 1);
    EXPECT_EQ(editor.mCurrentSpace, second);

    editor.mCurrentSpace = third;
    gui.RunEditorFrames(editor, 2);
    EXPECT_EQ(editor.mCurrentSpace, third) << "a current space is kept";
}

TEST_F(EditorFrame, PlayModeDrawsNoEditorWindowButEndsEveryFrame)
{
    ImGuiHarness gui;
    editor.mPlaying = true;
    editor.mConsoleOpen = true;
    NewSpace("Main");
    gui.DrawEditor(editor, 3);
    EXPECT_EQ(Window("Console"), nullptr);
    // A space exists, yet none is chosen: play mode skips that step along with the windows.
    EXPECT_EQ(editor.mCurrentSpace, nullptr);
    // The two counters agree only if the latest frame was also rendered, so a frame begun and then
    // abandoned in play mode would show here.
    EXPECT_EQ(ImGui::GetCurrentContext()->FrameCountRendered, ImGui::GetFrameCount());

    editor.mPlaying = false;
    gui.DrawEditor(editor, 2);
    EXPECT_NE(Window("Console"), nullptr);
    EXPECT_EQ(ImGui::GetCurrentContext()->FrameCountRendered, ImGui::GetFrameCount());
}

TEST_F(EditorFrame, ConsoleTextIsAsWideAsItsRawText)
{
    ImGuiHarness gui;
    // Used as a format string, this would be replaced by arguments that do not exist, and the
    // measured width would differ from the raw one.
    const char* const raw = "%d%s";
    float width = 0.0f;
    float rawWidth = 0.0f;
    gui.Frame(
        [&]
        {
            // Wrapped text in a window left to fit itself would wrap at its
            // first frame's narrow width.
            ImGui::SetNextWindowSize(ImVec2(400.0f, 200.0f));
            ImGui::Begin("Text");
            DrawConsoleText(raw);
            // Reads the size of the last item drawn, so nothing may be drawn between this and
            // DrawConsoleText.
            width = ImGui::GetItemRectSize().x;
            rawWidth = ImGui::CalcTextSize(raw).x;
            ImGui::End();
        });
    EXPECT_GT(rawWidth, 0.0f);
    EXPECT_FLOAT_EQ(width, rawWidth);
}

TEST_F(EditorFrame, ConsoleWindowShowsTheBufferVerbatimAndClearEmptiesIt)
{
    // Wider than the "Clear" button, so the text sets the window's content width.
    const std::string raw = "%d%s%d%s%d%s%n";
    std::cout << raw;
    editor.mConsoleOpen = true;
    ImGuiHarness gui;
    gui.RunEditorFrames(editor, 3);
    const ImGuiWindow* console = Window("Console");
    ASSERT_NE(console, nullptr);
    float rawWidth = 0.0f;
    // Measured inside a frame, where ImGui has a current font to measure with.
    gui.Frame([&] { rawWidth = ImGui::CalcTextSize(raw.c_str()).x; });
    EXPECT_FLOAT_EQ(console->ContentSize.x, rawWidth);
    EXPECT_EQ(console->Size.x, kConsoleFirstWidth) << "a first-use size, not fitted";
    EXPECT_EQ(console->Size.y, kConsoleFirstHeight);

    // The "Clear" button: first item below the title bar.
    const ImVec2 clear(console->Pos.x + 20.0f, console->Pos.y + console->TitleBarHeight() + 12.0f);
    gui.Click(editor, clear.x, clear.y);
    EXPECT_EQ(ConsoleBuffer.str(), "");
    // After clearing, the buffer still has to take new output, and the old text must not come back
    // in front of it.
    std::cout << "next";
    EXPECT_EQ(ConsoleBuffer.str(), "next");
}
