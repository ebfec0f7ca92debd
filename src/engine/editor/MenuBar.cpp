/*
 * Draws the bar from the editor's present state and hands clicks on to functions that do the work.
 * DrawMainMenuBar calls the small draw helpers from left to right, so their order there is the
 * order on screen. ImGui keeps no menu tree: the items are issued again whenever the bar is drawn,
 * and a click is acted on at once, inside the drawing call. A menu or the bar is ended just when
 * its Begin call returned true, as ImGui requires.
 */
#include "editor/MenuBar.h"

#include "core/FolderListing.h"
#include "core/FrameRateController.h"
#include "core/ZObjectManager.h"
#include "editor/Editor.h"
#include "editor/EditorFiles.h"
#include "editor/GuiText.h"
#include "editor/ObjectList.h"
#include "editor/PlayTest.h"
#include "resourcemanager/ResourceManager.h"

#include <climits>
#include <imgui.h>
#include <iostream>
#include <string>

namespace
{
constexpr std::array<float, 4> kFpsGood = {0.0f, 0.8f, 0.0f, 1.0f};
constexpr std::array<float, 4> kFpsLow = {1.0f, 0.6f, 0.0f, 1.0f};
constexpr std::array<float, 4> kFpsBad = {0.8f, 0.0f, 0.0f, 1.0f};

// Text fields hold 100 characters and the terminator.
constexpr std::size_t kNameFieldSize = 101;

// The last two menus stand this far left of the bar's right edge.
constexpr float kRightMenusWidth = 258.0f;

void DrawFrameRate()
{
    const FpsDisplay fps = FpsDisplayOf(FrameRateController::GetInstance()->mFps);
    const ImVec4 colour(fps.colour[0], fps.colour[1], fps.colour[2], fps.colour[3]);
    ImGui::TextColored(colour, "%d fps", fps.value);
}

void DrawResourceMenus()
{
    ResourceManager* resources = ResourceManager::GetInstance();
    if (ImGui::BeginMenu("Resources to load"))
    {
        resources->ShowResourcesToLoad();
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("Loaded Resources"))
    {
        resources->ShowLoadedResources();
        ImGui::EndMenu();
    }
}

// A text field of kNameFieldSize showing `shown`; every edit stores the whole
// text in `target`.
void NameField(const char* label, const std::string& shown, std::string& target)
{
    char text[kNameFieldSize] = {};
    // std::string::copy writes no terminator. The zero-filled array supplies it, since at most 100
    // of its 101 characters are written; a longer text is shown cut to its first 100.
    shown.copy(text, kNameFieldSize - 1);
    // InputText returns true just when the text was changed, so a field that is merely drawn
    // leaves `target` alone.
    if (ImGui::InputText(label, text, sizeof text))
        target = text;
}

// ---- Archetype --------------------------------------------------------------
void DrawCreateMenu(Editor& editor)
{
    if (!ImGui::BeginMenu("Create"))
        return;
    for (const std::string& fileName : RegularFileNames("Data/Archtypes"))
        if (VerbatimButton(fileName))
            CreateArchetype(editor, fileName);
    ImGui::EndMenu();
}

void DrawObjectToArchetypeMenu(Editor& editor)
{
    if (!ImGui::BeginMenu("Current Obj to Arch"))
        return;
    if (editor.mSelected == nullptr)
        ImGui::TextUnformatted("No object selected, please select one");
    else
    {
        // Shows empty whenever it is not being edited.
        NameField("New Archetype name", std::string(), editor.mNewArchetypeName);
        if (ImGui::Button("Ok"))
            SaveSelectedAsArchetype(editor);
    }
    ImGui::EndMenu();
}

void DrawArchetypeMenu(Editor& editor)
{
    if (!ImGui::BeginMenu("Archetype"))
        return;
    DrawCreateMenu(editor);
    if (ImGui::Button("Create Last"))
        CreateLastArchetype(editor);
    DrawObjectToArchetypeMenu(editor);
    ImGui::EndMenu();
}

// ---- Levels -----------------------------------------------------------------
void DrawNewEmptyMenu(Editor& editor)
{
    if (!ImGui::BeginMenu("New Empty"))
        return;
    // Shown and stored text are the same string, so a name typed earlier is still in the field
    // when the menu is opened again.
    NameField("New Level Name", editor.mNewLevelName, editor.mNewLevelName);
    if (ImGui::Button("Ok"))
        NewEmptyLevel(editor);
    ImGui::EndMenu();
}

void DrawOpenLevelMenu(Editor& editor)
{
    if (!ImGui::BeginMenu("Open Level"))
        return;
    for (const std::string& fileName : RegularFileNames("Data/Levels"))
        if (VerbatimButton(fileName))
            OpenLevel(editor, fileName);
    ImGui::EndMenu();
}

void DrawLevelsMenu(Editor& editor)
{
    if (!ImGui::BeginMenu("Levels"))
        return;
    DrawNewEmptyMenu(editor);
    if (ImGui::MenuItem("Save"))
        SaveCurrentLevel(editor);
    DrawOpenLevelMenu(editor);
    ImGui::EndMenu();
}

// ---- Tools ------------------------------------------------------------------
void DrawToolsMenu(Editor& editor)
{
    if (!ImGui::BeginMenu("Tools"))
        return;
    if (ImGui::Button("Console"))
    {
        // Flipped first, so the message names the state just entered.
        editor.mConsoleOpen = !editor.mConsoleOpen;
        std::cout << (editor.mConsoleOpen ? "Console Opened" : "Console Closed") << std::endl;
    }
    ImGui::EndMenu();
}

// ---- play-testing and the current file ----------------------------------------
void DrawPlayControls(Editor& editor)
{
    if (ImGui::Button(editor.mPlaying ? "||" : "|>"))
        TogglePlayTest(editor);
    if (ImGui::Button("Stop"))
        StopPlayTest(editor);
    const std::string current = "Current file is: " + editor.mCurrentFile;
    // Passed without a format string, so a "%" in the file name is shown as it stands.
    ImGui::TextUnformatted(current.c_str(), current.c_str() + current.size());
}

void DrawObjectListMenu()
{
    if (!ImGui::BeginMenu("Object List"))
        return;
    DrawObjectList(gObjectManager.mObjects);
    ImGui::EndMenu();
}

// ---- right-hand menus ---------------------------------------------------------
void DrawAmbientColorMenu(Editor& editor)
{
    if (!ImGui::BeginMenu("Change Ambient Color"))
        return;
    ImGui::ColorPicker4("Ambient Color", editor.mAmbientColor.data());
    ImGui::EndMenu();
}

void DrawCloseEditor(Editor& editor)
{
    // An item, not a menu: a menu would open (and save and quit) when merely
    // hovered while another menu of the bar is open.
    if (ImGui::MenuItem("Close editor"))
        CloseEditor(editor);
}
} // namespace

FpsDisplay FpsDisplayOf(double fps)
{
    const float rate = static_cast<float>(fps);
    FpsDisplay display;
    // INT_MAX as a float rounds up to 2147483648, so a rate that passes this test is too big for
    // int and casting it would be undefined. Zero, a negative rate or NaN meets neither branch and
    // leaves the value at 0.
    if (rate >= static_cast<float>(INT_MAX))
        display.value = INT_MAX;
    else if (rate > 0.0f)
        display.value = static_cast<int>(rate);
    // Judged on the rate before truncation: 29.97 shows as 29 in orange, 30.0 as 30 in green, 19.9
    // as 19 in red. NaN fails both comparisons and is red.
    display.colour = rate >= 30.0f ? kFpsGood : rate >= 20.0f ? kFpsLow : kFpsBad;
    return display;
}

void DrawMainMenuBar(Editor& editor)
{
    if (!ImGui::BeginMainMenuBar())
        return;
    DrawFrameRate();
    DrawResourceMenus();
    DrawArchetypeMenu(editor);
    DrawLevelsMenu(editor);
    DrawToolsMenu(editor);
    DrawPlayControls(editor);
    DrawObjectListMenu();
    // An absolute position: in a bar 1280 wide the next item starts at 1022.
    ImGui::SetCursorPosX(ImGui::GetWindowWidth() - kRightMenusWidth);
    DrawAmbientColorMenu(editor);
    DrawCloseEditor(editor);
    ImGui::EndMainMenuBar();
}
