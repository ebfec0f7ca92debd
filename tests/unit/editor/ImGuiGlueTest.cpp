/*
 * Checks the editor's ImGui glue at three levels: the mapping from a scancode and modifiers to a
 * typed character, the step that carries keyboard and mouse state into ImGui's IO, and whole
 * frames with the full-screen gizmo window. The input tests set state through the test keyboard or
 * on the InputManager singleton, run one step, then read back queued characters, key flags and
 * mouse buttons. The singleton and std::cout outlive each test, so the fixture's destructor puts
 * back what its tests change there.
 */
#include "editor/ImGuiGlue.h"

#include "core/InputManager.h"
#include "support/ImGuiHarness.h"
#include "support/TestKeyboard.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <iostream>
#include <sstream>
#include <string>

namespace
{
struct TypedCase
{
    const char* what;
    int scancode;
    bool shift;
    bool ctrl;
    unsigned character; // 0: nothing typed
};

class TypedCharacterTable : public ::testing::TestWithParam<TypedCase>
{
};

TEST_P(TypedCharacterTable, TypesTheTablesCharacter)
{
    const TypedCase& c = GetParam();
    EXPECT_EQ(TypedCharacter(c.scancode, c.shift, c.ctrl), c.character) << c.what;
}

// Letters run upward from 4, so 29 gives 'a' + 25 = 'z'; in the digit row 0 comes last, 30 being
// '1' and 39 being '0'. Ctrl raises letters to upper case but leaves digits alone: Ctrl+1 stays
// '1' where Shift+1 is '!'.
INSTANTIATE_TEST_SUITE_P(
    Keys, TypedCharacterTable,
    ::testing::Values(
        TypedCase{"a", 4, false, false, 'a'}, TypedCase{"z", 29, false, false, 'z'},
        TypedCase{"Shift+a", 4, true, false, 'A'}, TypedCase{"Ctrl+a", 4, false, true, 'A'},
        TypedCase{"Ctrl+Shift+z", 29, true, true, 'Z'}, TypedCase{"1", 30, false, false, '1'},
        TypedCase{"0", 39, false, false, '0'}, TypedCase{"Shift+1", 30, true, false, '!'},
        TypedCase{"Shift+2", 31, true, false, '@'},
        TypedCase{"Ctrl+1 is a digit", 30, false, true, '1'},
        TypedCase{"space", 44, false, false, ' '},
        TypedCase{"Shift+space is a line feed", 44, true, false, '\n'},
        TypedCase{"backslash alone", 49, false, false, 0},
        TypedCase{"Shift+backslash", 49, true, false, '|'},
        TypedCase{"slash", 56, false, false, '/'}, TypedCase{"Shift+slash", 56, true, false, '?'},
        TypedCase{"quote", 52, false, false, '\''}, TypedCase{"Shift+quote", 52, true, false, '"'},
        TypedCase{"keypad /", 84, false, false, '/'}, TypedCase{"keypad +", 87, false, false, '+'},
        TypedCase{"keypad 1", 89, false, false, '1'}, TypedCase{"keypad 9", 97, false, false, '9'},
        TypedCase{"keypad 0", 98, false, false, '0'}, TypedCase{"keypad .", 99, false, false, '.'},
        TypedCase{"Shift+keypad 1 falls through", 89, true, false, '1'},
        TypedCase{"keypad Enter", 88, false, false, 0}, TypedCase{"Enter", 40, false, false, 0},
        TypedCase{"Tab", 43, false, false, 0}, TypedCase{"Escape", 41, false, false, 0},
        TypedCase{"F1", 58, false, false, 0}, TypedCase{"Backspace", 42, false, false, 0},
        TypedCase{"left arrow", 80, true, false, 0}, TypedCase{"non-US hash", 50, true, false, 0}));

// The glue's input step with a keyboard of the test's own, in a context with
// nothing drawn; standard output is captured for the "Key pressed: " lines.
class FeedInput : public ::testing::Test
{
protected:
    // Members are built in declaration order, so mOut already exists when its buffer goes to
    // std::cout. rdbuf returns the buffer it replaces, which mOldOut keeps for the destructor.
    FeedInput() : mOldOut(std::cout.rdbuf(mOut.rdbuf())) {}
    ~FeedInput() override
    {
        // This has to happen in the destructor's body: mOut is destroyed right after it, and
        // std::cout would be left writing to a dead buffer.
        std::cout.rdbuf(mOldOut);
        InputManager* input = InputManager::GetInstance();
        input->mLeftDown = input->mMiddleDown = input->mRightDown = false;
        input->mWheel = 0.0f;
    }

    // One glue step; returns the characters queued.
    std::string Feed()
    {
        // No ImGui frame runs between two calls, so an empty result from the second also shows
        // that the characters of the step before have left the queue.
        FeedImGuiInput(mGui.IO(), *InputManager::GetInstance());
        std::string typed;
        for (ImWchar c : mGui.IO().InputQueueCharacters)
            typed += static_cast<char>(c);
        return typed;
    }

    ImGuiHarness mGui;
    TestKeyboard mKeys;
    std::ostringstream mOut;
    std::streambuf* mOldOut;
};
} // namespace

TEST_F(FeedInput, AHeldKeyTypesOnceAndIsDownForOneFrame)
{
    mKeys.Press(5); // b
    EXPECT_EQ(Feed(), "b");
    EXPECT_TRUE(mGui.IO().KeysDown[5]);
    EXPECT_EQ(Feed(), "");
    EXPECT_FALSE(mGui.IO().KeysDown[5]);
    EXPECT_EQ(Feed(), "");

    // No step runs between the release and the new press, yet the key types again: the glue need
    // not have seen the key up.
    mKeys.Release(5);
    mKeys.Press(5);
    EXPECT_EQ(Feed(), "b");
}

TEST_F(FeedInput, CtrlAQueuesUpperCaseAAndSaysSo)
{
    mKeys.Press(224);
    mKeys.Press(4);
    EXPECT_EQ(Feed(), "A");
    EXPECT_TRUE(mGui.IO().KeyCtrl);
    // The whole output is this one line; Ctrl, newly pressed in the same step, adds none.
    EXPECT_EQ(mOut.str(), "Key pressed: A\n");
}

TEST_F(FeedInput, RightHandModifiersTypeButLeaveImGuisFlagsClear)
{
    mKeys.Press(228); // right Ctrl
    mKeys.Press(229); // right Shift
    mKeys.Press(6);   // c
    EXPECT_EQ(Feed(), "C");
    EXPECT_FALSE(mGui.IO().KeyCtrl);
    EXPECT_FALSE(mGui.IO().KeyShift);
}

TEST_F(FeedInput, EditingKeysPulseWithoutTyping)
{
    for (int key : {42, 76, 79, 80, 81, 82})
        mKeys.Press(key);
    EXPECT_EQ(Feed(), "");
    for (int key : {42, 76, 79, 80, 81, 82})
        EXPECT_TRUE(mGui.IO().KeysDown[key]) << key;
    EXPECT_EQ(mOut.str(), "");
}

TEST_F(FeedInput, SeveralKeysTypeInScancodeOrder)
{
    mKeys.Press(225); // left Shift
    mKeys.Press(44);  // space: a line feed with Shift
    mKeys.Press(30);  // 1: "!"
    mKeys.Press(49);  // backslash: "|"
    // Pressed as 44, 30, 49 but queued as 30, 44, 49: the order of pressing is not kept.
    EXPECT_EQ(Feed(), "!\n|");
    EXPECT_TRUE(mGui.IO().KeyShift);
}

TEST_F(FeedInput, MiddleButtonIsImGuisSecondAndRightIsNotGiven)
{
    InputManager* input = InputManager::GetInstance();
    input->mMiddleDown = true;
    input->mRightDown = true;
    input->mWheel = -2.0f;
    Feed();
    EXPECT_FALSE(mGui.IO().MouseDown[0]);
    EXPECT_TRUE(mGui.IO().MouseDown[1]);
    EXPECT_FALSE(mGui.IO().MouseDown[2]);
    EXPECT_FLOAT_EQ(mGui.IO().MouseWheel, -2.0f);
}

TEST(GizmoWindow, IsFullScreenTransparentAndTakesNoInput)
{
    ImGuiHarness gui(1600.0f, 1200.0f);
    EXPECT_EQ(GizmoDrawList(), nullptr);

    bool clicked = false;
    // The window is placed anew in every frame so that the click below can use fixed coordinates.
    // The result is accumulated because Button returns true only in the one frame that completes
    // the click.
    auto frame = [&clicked]
    {
        ImGui::SetNextWindowPos(ImVec2(100.0f, 100.0f));
        ImGui::Begin("below");
        clicked |= ImGui::Button("Press");
        ImGui::End();
    };
    gui.Frame(frame);
    const ImGuiWindow* gizmo = ImGui::FindWindowByName(kGizmoWindowName);
    ASSERT_NE(gizmo, nullptr);
    EXPECT_EQ(GizmoDrawList(), gizmo->DrawList);
    EXPECT_EQ(gizmo->Pos.x, 0.0f);
    EXPECT_EQ(gizmo->Pos.y, 0.0f);
    EXPECT_EQ(gizmo->Size.x, 1600.0f);
    EXPECT_EQ(gizmo->Size.y, 1200.0f);
    for (ImGuiWindowFlags flag : {ImGuiWindowFlags_NoBackground, ImGuiWindowFlags_NoInputs,
                                  ImGuiWindowFlags_NoTitleBar, ImGuiWindowFlags_NoSavedSettings})
        EXPECT_NE(gizmo->Flags & flag, 0) << flag;

    // A click on a window's button goes through the full-screen gizmo.
    const float x = 100.0f + 15.0f;
    const float y = 100.0f + 30.0f; // below the title bar, on the button
    // Hover, press and release take a frame each, since an ImGui button fires when the mouse is
    // released over the item it was pressed on.
    for (bool down : {false, true, false})
    {
        gui.SetMouse(x, y, down);
        gui.Frame(frame);
    }
    EXPECT_TRUE(clicked);
}

// The library checks at each frame's end that the modifiers are the ones its
// start saw: Shift going down between two frames must not trip that check
// (it aborts the program).
TEST_F(FeedInput, AModifierPressedBetweenFramesPassesTheLibrarysEndOfFrameCheck)
{
    // One whole frame with no key down comes first, so that the press falls between one frame's
    // end and the next one's start.
    BeginImGuiFrame();
    RenderImGui();
    mKeys.Press(225); // left Shift
    BeginImGuiFrame();
    RenderImGui();
    EXPECT_TRUE(mGui.IO().KeyShift);
    mKeys.Release(225);
    BeginImGuiFrame();
    RenderImGui();
    EXPECT_FALSE(mGui.IO().KeyShift);
}
