// The main menu bar drawn headlessly: every menu opens with balanced frames
// (the library's asserts abort otherwise), clicks reach the actions, and
// texts and places are as the bar shows them.
#include "editor/MenuBar.h"

#include "core/TransformComp.h"
#include "editor/PlayTest.h"
#include "support/EditorFilesFixture.h"
#include "support/ImGuiItemFinder.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

using nlohmann::json;

// ---- the frame rate ---------------------------------------------------------------

struct FpsCase
{
    double fps;
    // Cut toward zero, so 29.9 shows 29; NaN shows 0, and a rate too large for an int shows
    // INT_MAX.
    int shown;
    std::array<float, 4> colour;
};

class FpsColours : public ::testing::TestWithParam<FpsCase>
{
};

TEST_P(FpsColours, TruncateTheRateAndColourItByThresholds)
{
    const FpsDisplay display = FpsDisplayOf(GetParam().fps);
    EXPECT_EQ(display.value, GetParam().shown) << GetParam().fps;
    EXPECT_EQ(display.colour, GetParam().colour) << GetParam().fps;
}

// Red, green, blue and alpha. The arrays are compared exactly, without a tolerance, so these must
// equal the bar's own values to the last bit.
constexpr std::array<float, 4> kGreen = {0.0f, 0.8f, 0.0f, 1.0f};
constexpr std::array<float, 4> kOrange = {1.0f, 0.6f, 0.0f, 1.0f};
constexpr std::array<float, 4> kRed = {0.8f, 0.0f, 0.0f, 1.0f};

INSTANTIATE_TEST_SUITE_P(
    Rates, FpsColours,
    ::testing::Values(FpsCase{29.9, 29, kOrange}, FpsCase{30.0, 30, kGreen},
                      FpsCase{19.99, 19, kRed}, FpsCase{20.0, 20, kOrange},
                      FpsCase{60.0, 60, kGreen},
                      // Just below 30 as a double, 30 as the float the bar uses.
                      FpsCase{29.999999999, 30, kGreen}, FpsCase{0.0, 0, kRed},
                      FpsCase{std::numeric_limits<double>::quiet_NaN(), 0, kRed},
                      FpsCase{1e30, INT_MAX, kGreen}));

// ---- the bar drawn -------------------------------------------------------------------

namespace
{
// The JSON library turns a braced list of pairs that each start with a string into an object,
// which is how the nesting here becomes keys and values. The stored x of 5 differs from the
// camera's 30, so a test can tell which of the two a created object received.
json ArchetypeFile()
{
    return {{"..Main",
             {{".name", "Enemy"},
              {"Position", {{"x", 5}, {"y", 6}}},
              {"Scale", {{"x", 1}, {"y", 1}}},
              {"Orientation", 0},
              {"Z-Order", 0},
              {"comps", json::array()},
              {"children", nullptr}}}};
}

// Each test starts with a space "World" holding the camera object "View" and the object "Box",
// saved as A.json. Items are found by their ImGui id and then clicked at the point found. The
// helpers leave menus open for the next step, so a test opens a menu, then a submenu, clicks
// inside it and finishes with ClickAway.
class MenuBar : public EditorFilesFixture
{
protected:
    void SetUp() override
    {
        EditorFilesFixture::SetUp();
        mSpace = NewSpace("World");
        ZGameObject* view = ChildOf(mSpace, "View");
        view->mTransform->mLocal.positionX = 30.0f;
        view->AddComponent(std::make_unique<Camera>());
        mBox = ChildOf(mSpace, "Box");
        // Saved once the tree is complete and before any test adds a space, so A.json holds
        // exactly one top-level object.
        ASSERT_TRUE(gObjectManager.SaveLevel("A.json"));
        editor.mCurrentFile = "A.json";
        mScratch.Write("Data/Archtypes/Enemy.json", ArchetypeFile().dump(4));
        // Levels load inside these frames: none waits for a frame's end.
        FrameRateController::GetInstance()->mLimit = false;
    }
    void TearDown() override
    {
        // The limit sits in a singleton that outlives the fixture, so it is switched on again for
        // the tests that follow.
        FrameRateController::GetInstance()->mLimit = true;
        EditorFilesFixture::TearDown();
    }

    // The bar's row: its middle, once a frame has drawn it.
    float BarRow()
    {
        // The bar's place is known only after it has been drawn. If it is still missing after one
        // frame the result is 0, and a search then runs along the top edge of the screen.
        if (ShownWindow("##MainMenuBar") == nullptr)
            gui.RunEditorFrames(editor, 1);
        const ImGuiWindow* bar = ShownWindow("##MainMenuBar");
        return bar != nullptr ? bar->Pos.y + bar->Size.y * 0.5f : 0.0f;
    }

    // Searches the bar's middle row from fromX to the right edge at 1920 and is empty when the
    // item is not met. A larger fromX skips the part of the row left of the item.
    std::optional<ImVec2> FindOnBar(const std::string& label, float fromX = 0.0f)
    {
        return find.AlongRow(MenuBarItemId(label), BarRow(), fromX, 1920.0f);
    }

    // The click draws the frames it needs itself: callers look for its effect, such as a new
    // popup, right afterwards.
    void Click(const ImVec2& at) { gui.Click(editor, at.x, at.y); }
    // Clicks nowhere: open menus close.
    void ClickAway() { gui.Click(editor, 960.0f, 700.0f); }
    void HoverFor(const ImVec2& at, int frames)
    {
        gui.SetMouse(at.x, at.y, false);
        gui.RunEditorFrames(editor, frames);
    }

    // Opens the bar's menu `label` by a click; its popup is "##Menu_00".
    bool OpenMenu(const std::string& label)
    {
        const std::optional<ImVec2> at = FindOnBar(label);
        if (!at)
            return false;
        Click(*at);
        // ImGui names these popups by depth and not by label, so every menu of the bar shares
        // "##Menu_00". The result therefore speaks for this menu only if the previous one was
        // closed with ClickAway.
        return ShownWindow("##Menu_00") != nullptr;
    }
    // Opens the submenu `label` of the open menu by hovering it; its popup
    // is "##Menu_01".
    bool OpenSubmenu(const std::string& label)
    {
        // The item's id is derived from the popup's window, so OpenMenu must have succeeded first.
        const std::optional<ImVec2> at =
            find.InWindow(WindowItemId("##Menu_00", label), "##Menu_00");
        if (!at)
            return false;
        HoverFor(*at, 2);
        return ShownWindow("##Menu_01") != nullptr;
    }
    // Clicks the item `id` of the open popup `windowName`.
    bool ClickIn(const char* windowName, ImGuiID id)
    {
        // False means the item was not found and nothing was clicked. True says only that a click
        // was made there; its effect is for the caller to check.
        const std::optional<ImVec2> at = find.InWindow(id, windowName);
        if (!at)
            return false;
        Click(*at);
        return true;
    }
    // Clicks the text field `label` of the popup and types `text` into it.
    bool TypeInto(const char* windowName, const std::string& label, const std::string& text)
    {
        if (!ClickIn(windowName, WindowItemId(windowName, label)))
            return false;
        // The text is queued after the click, once the field has the focus. The cast keeps a byte
        // above 127 from being sign-extended into a huge character code where char is signed.
        for (char c : text)
            gui.IO().AddInputCharacter(static_cast<unsigned char>(c));
        gui.RunEditorFrames(editor, 2);
        return true;
    }

    ImGuiHarness gui;
    // Built from gui, so it has to be declared after it. While searching it draws whole editor
    // frames through this callback.
    ImGuiItemFinder find{gui, [this] { editor.DrawFrame(); }};
    // Not owned. Opening a level replaces the objects, so neither this pointer nor mBox may be
    // used after that.
    Space* mSpace = nullptr;
    ZGameObject* mBox = nullptr;
};
} // namespace

TEST_F(MenuBar, EveryMenuAndSubmenuOpensInBalancedFrames)
{
    editor.mSelected = mBox; // "Current Obj to Arch" shows its field
    std::filesystem::create_directories(mScratch.Path() / "Data" / "Sprites");
    mScratch.Write("Data/Sprites/a.png", "");

    for (const char* menu : {"Resources to load", "Loaded Resources", "Archetype", "Levels",
                             "Tools", "Object List", "Change Ambient Color"})
    {
        EXPECT_TRUE(OpenMenu(menu)) << menu;
        gui.RunEditorFrames(editor, 2);
        if (std::string(menu) == "Archetype")
        {
            for (const char* submenu : {"Create", "Current Obj to Arch"})
                EXPECT_TRUE(OpenSubmenu(submenu)) << submenu;
        }
        if (std::string(menu) == "Levels")
        {
            for (const char* submenu : {"New Empty", "Open Level"})
                EXPECT_TRUE(OpenSubmenu(submenu)) << submenu;
        }
        ClickAway();
        EXPECT_EQ(ShownWindow("##Menu_00"), nullptr) << menu;
    }

    editor.mSelected = nullptr; // the submenu's text instead of the field
    ASSERT_TRUE(OpenMenu("Archetype"));
    EXPECT_TRUE(OpenSubmenu("Current Obj to Arch"));
    ClickAway();
}

TEST_F(MenuBar, ClicksCreateAnArchetypeAndOpenALevel)
{
    editor.mCurrentSpace = mSpace;
    ASSERT_TRUE(OpenMenu("Archetype"));
    ASSERT_TRUE(OpenSubmenu("Create"));
    // Every file's button is called "button"; what tells them apart is the scope named after the
    // file. The id is therefore built in two steps, from the popup to "Enemy.json" and from there
    // to "button".
    const ImGuiID enemy = ChildItemId(WindowItemId("##Menu_01", "Enemy.json"), "button");
    ASSERT_TRUE(ClickIn("##Menu_01", enemy));
    ZGameObject* created = mSpace->mChildren.back();
    EXPECT_EQ(created->mName, "Enemy_1");
    EXPECT_EQ(created->mTransform->mLocal.positionX, 30.0f) << "where the camera is";
    EXPECT_EQ(editor.mLastArchetype, "Enemy.json");
    ClickAway();

    // With "Extra" there are two top-level objects before the load, so the count of 1 afterwards
    // shows that loading replaced them instead of adding to them.
    NewSpace("Extra");
    ASSERT_TRUE(OpenMenu("Levels"));
    ASSERT_TRUE(OpenSubmenu("Open Level"));
    ASSERT_TRUE(ClickIn("##Menu_01", ChildItemId(WindowItemId("##Menu_01", "A.json"), "button")));
    EXPECT_EQ(editor.mCurrentFile, "A.json");
    EXPECT_EQ(gObjectManager.mObjects.size(), 1u) << "A.json holds one space";
    ClickAway();
}

TEST_F(MenuBar, TypedNamesReachNewEmptyAndCurrentObjToArch)
{
    ASSERT_TRUE(OpenMenu("Levels"));
    ASSERT_TRUE(OpenSubmenu("New Empty"));
    ASSERT_TRUE(TypeInto("##Menu_01", "New Level Name", "Test"));
    EXPECT_EQ(editor.mNewLevelName, "Test");
    ASSERT_TRUE(ClickIn("##Menu_01", WindowItemId("##Menu_01", "Ok")));
    EXPECT_EQ(editor.mCurrentFile, "Test.json");
    EXPECT_TRUE(LevelExists("Test.json"));
    ClickAway();

    // The fixture's own objects belong to the level that was just left, so a new one is made to be
    // selected.
    Space* space = NewSpace("Next");
    editor.mSelected = space;
    ASSERT_TRUE(OpenMenu("Archetype"));
    ASSERT_TRUE(OpenSubmenu("Current Obj to Arch"));
    ASSERT_TRUE(TypeInto("##Menu_01", "New Archetype name", "Crate"));
    EXPECT_EQ(editor.mNewArchetypeName, "Crate");
    ASSERT_TRUE(ClickIn("##Menu_01", WindowItemId("##Menu_01", "Ok")));
    EXPECT_TRUE(std::filesystem::exists(mScratch.Path() / "Data" / "Archtypes" / "Crate.json"));
    EXPECT_EQ(editor.mLastArchetype, "Crate.json");
    ClickAway();
}

TEST_F(MenuBar, PlayPauseAndStopByClicks)
{
    // The button's label, and with it its id, changes between "|>" and "||", so each is looked up
    // only after the click that brings it about.
    const std::optional<ImVec2> play = FindOnBar("|>");
    ASSERT_TRUE(play);
    Click(*play);
    EXPECT_TRUE(editor.mPlaying);
    EXPECT_TRUE(LevelExists(kPlayTestSnapshot));

    // The program hides the bar while playing; drawn all the same, it offers "||".
    const std::optional<ImVec2> pause = FindOnBar("||");
    ASSERT_TRUE(pause);
    Click(*pause);
    EXPECT_FALSE(editor.mPlaying);
    // Pausing keeps the count at 1. Only the Stop below takes it to 0, removes the snapshot and
    // leaves A.json as the current file.
    EXPECT_EQ(editor.mPlayCount, 1);

    const std::optional<ImVec2> stop = FindOnBar("Stop");
    ASSERT_TRUE(stop);
    Click(*stop);
    EXPECT_EQ(editor.mPlayCount, 0);
    EXPECT_FALSE(LevelExists(kPlayTestSnapshot));
    EXPECT_EQ(editor.mCurrentFile, "A.json");
}

TEST_F(MenuBar, ConsoleButtonSwitchesTheConsoleAndSaysSo)
{
    for (bool open : {true, false})
    {
        ASSERT_TRUE(OpenMenu("Tools"));
        // Emptied after the menu has opened, so the comparison below sees only what the click on
        // "Console" prints.
        ForgetOutput();
        ASSERT_TRUE(ClickIn("##Menu_00", WindowItemId("##Menu_00", "Console")));
        EXPECT_EQ(editor.mConsoleOpen, open);
        EXPECT_EQ(Console(), open ? "Console Opened\n" : "Console Closed\n");
        ClickAway();
    }
}

TEST_F(MenuBar, TheLastTwoMenusStand258PixelsLeftOfTheRightEdge)
{
    // A menu of the bar is hovered from half an item spacing before its place.
    const std::optional<ImVec2> ambient =
        find.AlongRow(MenuBarItemId("Change Ambient Color"), BarRow(), 1600.0f, 1920.0f, 1.0f);
    ASSERT_TRUE(ambient);
    const float halfSpacing = std::floor(ImGui::GetStyle().ItemSpacing.x * 0.5f);
    // The expected place is 1920 - 258 = 1662. With an item spacing of 8, for example, the
    // tolerance is 4 + 1 = 5, which accepts 1657 to 1667.
    EXPECT_NEAR(ambient->x, 1920.0f - 258.0f, halfSpacing + 1.0f);
    EXPECT_TRUE(FindOnBar("Close editor", ambient->x));
}

TEST_F(MenuBar, CloseEditorDoesNothingWhenOnlyHovered)
{
    // While one menu of the bar is open, ImGui opens its neighbours on hover alone, so this is the
    // state in which hovering could pass for a click. That the test goes on running is part of the
    // check, since a real click ends the process.
    ASSERT_TRUE(OpenMenu("Change Ambient Color"));
    const std::optional<ImVec2> close =
        find.AlongRow(MenuBarItemId("Close editor"), BarRow(), 1700.0f, 1920.0f);
    ASSERT_TRUE(close);
    HoverFor(*close, 5);
    EXPECT_FALSE(LevelExists("Last.json"));
    EXPECT_EQ(gObjectManager.mObjects.size(), 1u);
    ClickAway();
}

TEST_F(MenuBar, CloseEditorEndsTheProcessOnAClick)
{
    // Forked where it stands, so the scratch folder is this test's and goes with it.
    GTEST_FLAG_SET(death_test_style, "fast");
    const std::optional<ImVec2> close = FindOnBar("Close editor", 1600.0f);
    ASSERT_TRUE(close);
    // Only the forked child makes the click and exits; the parent's objects stay as they were, and
    // TearDown runs as usual.
    EXPECT_EXIT(Click(*close), ::testing::ExitedWithCode(1), "");
}

TEST_F(MenuBar, TheCurrentFileIsShownVerbatim)
{
    // As wide as its raw text: "%%" read as a format would show one "%".
    const auto objectListAt = [this](const std::string& file)
    {
        // "Object List" stands to the right of the file name and moves with its width, so its x
        // measures how wide the name was drawn. A failed search gives -1, which the checks for a
        // positive place catch.
        editor.mCurrentFile = file;
        const std::optional<ImVec2> at = FindOnBar("Object List", 200.0f);
        return at ? at->x : -1.0f;
    };
    const std::string percent = "a%%%%b.json";
    const std::string digits = "a1234b.json";
    const float withPercent = objectListAt(percent);
    const float withDigits = objectListAt(digits);
    ASSERT_GT(withPercent, 0.0f);
    ASSERT_GT(withDigits, 0.0f);
    // Subtracting the two places cancels everything else on the bar and leaves the difference in
    // text width. Both names have the same length, with four percent signs against four digits; a
    // name read as a format would lose two percent signs and fall short by their width.
    const float widthDifference =
        ImGui::CalcTextSize(percent.c_str()).x - ImGui::CalcTextSize(digits.c_str()).x;
    EXPECT_NEAR(withPercent - withDigits, widthDifference, 2.0f);
}
