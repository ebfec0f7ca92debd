// The scripts' editor panels: each remove button takes its script off the
// object and out of the script manager, with an undo record only where the
// script's removal is meant to be taken back; the fader panels edit their
// times and the logo's picks its next level; the mask's box edits its flag.
#include "core/GameLoop.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "editor/ComponentPanel.h"
#include "editor/Editor.h"
#include "factory/Factory.h"
#include "game/AnimatorMGR.h"
#include "game/Fader.h"
#include "game/Logo.h"
#include "game/MaskScript.h"
#include "support/ImGuiHarness.h"
#include "support/ImGuiItemFinder.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <list>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace
{
constexpr const char* kWindow = "Game Object";

// The panels of `object`'s components other than its transform, in a window
// as the editor's object window holds them. A panel may remove its own
// component: the list is copied first, and a removed one stays alive until
// FreeRemovedComponents.
void DrawPanels(ZGameObject* object)
{
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(ImVec2(600.0f, 500.0f));
    ImGui::Begin(kWindow);
    std::vector<IComp*> components;
    for (const auto& component : object->mComponents)
        if (component.get() != object->mTransform)
            components.push_back(component.get());
    for (IComp* component : components)
        component->Inspect();
    ImGui::End();
}

int Entries(const std::list<Animator*>& list, const IComp* script)
{
    return static_cast<int>(std::count(list.begin(), list.end(), script));
}

class ScriptPanels : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        RegisterMainCreators(*Factory::GetInstance());
        AnimatorMGR::GetInstance()->Initialize(); // the first registration wins: harmless again
        editor.mPlaying = false;
        mSpace = NewSpace("Main");
        mObject = ChildOf(mSpace, "Thing");
    }
    void TearDown() override
    {
        FreeRemovedComponents();
        WorldFixture::TearDown();
    }

    IComp* Attach(const char* typeName)
    {
        std::unique_ptr<IComp> component = Factory::GetInstance()->CreateComponent(typeName);
        if (component == nullptr)
            return nullptr;
        return mObject->AddComponent(std::move(component));
    }

    void Draw() { DrawPanels(mObject); }

    // Where `id` lies in the window: down its left side first, then row by
    // row (a button on the same line as a text lies further right).
    std::optional<ImVec2> Locate(ImGuiID id)
    {
        ImGuiItemFinder find(gui, [this] { Draw(); });
        if (auto at = find.InWindow(id, kWindow))
            return at;
        for (float y = 0.0f; y < 200.0f; y += 3.0f)
            if (auto at = find.AlongRow(id, y, 0.0f, 600.0f, 6.0f))
                return at;
        return std::nullopt;
    }

    // A press and release of the first button over `id`; false when it is
    // nowhere in the window.
    bool Click(ImGuiID id)
    {
        const std::optional<ImVec2> at = Locate(id);
        if (!at)
            return false;
        gui.SetMouse(at->x, at->y, true);
        gui.Frame([this] { Draw(); });
        gui.SetMouse(at->x, at->y, false);
        gui.Frame([this] { Draw(); });
        return true;
    }

    // Clicks into the text field `id`, replaces its text with `text` and
    // leaves it with a click elsewhere.
    bool Type(ImGuiID id, const char* text)
    {
        if (!Click(id))
            return false;
        ImGui::GetCurrentContext()->InputTextState.SelectAll();
        gui.IO().AddInputCharactersUTF8(text);
        gui.Frame([this] { Draw(); });
        gui.SetMouse(590.0f, 490.0f, true);
        gui.Frame([this] { Draw(); });
        gui.SetMouse(590.0f, 490.0f, false);
        gui.Frame([this] { Draw(); });
        return true;
    }

    Editor& editor = *Editor::GetInstance();
    AnimatorMGR& manager = *AnimatorMGR::GetInstance();
    ImGuiHarness gui;
    Space* mSpace = nullptr;
    ZGameObject* mObject = nullptr; // the object whose panels are drawn
};

// ---------------------------------------------------------------------------
// Remove buttons

struct RemoveCase
{
    const char* type;
    const char* button;
    int records; // undo records the button leaves
};

std::ostream& operator<<(std::ostream& out, const RemoveCase& c)
{
    return out << c.type;
}

class RemoveButton : public ScriptPanels, public ::testing::WithParamInterface<RemoveCase>
{
};

TEST_P(RemoveButton, TakesTheScriptOffItsObjectAndOutOfTheManager)
{
    const RemoveCase& c = GetParam();
    IComp* script = Attach(c.type);
    ASSERT_NE(script, nullptr) << "no creator";
    const std::size_t undoBefore = editor.mUndo.size();

    ASSERT_TRUE(Click(WindowItemId(kWindow, c.button))) << "no button " << c.button;

    EXPECT_EQ(mObject->FindComponent(c.type), nullptr);
    EXPECT_EQ(script->mOwner, nullptr);
    EXPECT_EQ(Entries(manager.mTickedList, script), 0);
    EXPECT_EQ(Entries(manager.mAlwaysList, script), 0);
    EXPECT_EQ(editor.mUndo.size(), undoBefore + static_cast<std::size_t>(c.records));
    gui.Frame([this] { Draw(); }); // the removed panel is gone: nothing to draw
    FreeRemovedComponents();
    manager.Update(); // nothing left to tick: a freed script would be reached here

    if (c.records == 0)
        return;
    ASSERT_TRUE(editor.UndoStep());
    IComp* back = mObject->FindComponent(c.type);
    ASSERT_NE(back, nullptr) << "undo brings it back";
    EXPECT_EQ(back->mOwner, mObject);
}

// A script without a panel of its own shows "Animator", and its removal
// ends in its own Shutdown (the picture leaves the always-updated list).
INSTANTIATE_TEST_SUITE_P(DefaultPanel, RemoveButton,
                         ::testing::Values(RemoveCase{"Skipper", "Remove Animator", 1},
                                           RemoveCase{"ResumeGame", "Remove Animator", 1},
                                           RemoveCase{"ProBut", "Remove Animator", 1},
                                           RemoveCase{"HowToPlayImage", "Remove Animator", 1}));

INSTANTIATE_TEST_SUITE_P(
    Recorded, RemoveButton,
    ::testing::Values(RemoveCase{"Aiming", "Remove Aiming", 1},
                      RemoveCase{"TargetComp", "Remove TargetComponent", 1},
                      RemoveCase{"Movement", "Remove Movement", 1},
                      RemoveCase{"Tentacle", "Remove Tentacles", 1},
                      RemoveCase{"Parallax", "Remove Parallax", 1},
                      RemoveCase{"Checkpoint", "Remove Checkpoint", 1},
                      RemoveCase{"Door", "Remove Door", 1},
                      RemoveCase{"WaterScript", "Remove WaterScript", 1},
                      RemoveCase{"VasijaComp", "Remove VasijaComp", 1},
                      RemoveCase{"FloorComp", "Remove FloorComponent", 1},
                      RemoveCase{"CrunchyFloor", "Remove CrunchyFloor", 1},
                      RemoveCase{"AltarComp", "Remove Altar", 1},
                      RemoveCase{"HookScript", "Remove HookScript", 1},
                      RemoveCase{"KutxillaScript", "Remove Kutxilascript", 1},
                      RemoveCase{"WoodScript", "Remove Wood Script", 1},
                      RemoveCase{"GamePlayTest", "Remove GamePlayTest", 1},
                      RemoveCase{"MaskScript", "Remove Mask Script", 1},
                      RemoveCase{"MenuComp", "Remove MenuComp", 1},
                      RemoveCase{"OptionsMenuComp", "Remove OptionsMenuComp", 1},
                      RemoveCase{"QuitMenu", "Remove QuitMenu", 1},
                      RemoveCase{"ReturningMenu", "Remove OptionsMenuComp", 1}));

INSTANTIATE_TEST_SUITE_P(Unrecorded, RemoveButton,
                         ::testing::Values(RemoveCase{"MovementStates", "Remove MovementStates", 0},
                                           RemoveCase{"LightFeedback", "Remove Light Feedback", 0},
                                           RemoveCase{"MaskFeedback", "Remove Mask Feedback", 0},
                                           RemoveCase{"Darkness", "Remove Darkness", 0},
                                           RemoveCase{"Fader", "Remove Fader", 0},
                                           RemoveCase{"Logo", "Remove Fader", 0},
                                           RemoveCase{"Warper", "Remove Fader", 0},
                                           RemoveCase{"AntiLogo", "Remove Fader", 0},
                                           RemoveCase{"Fad", "Remove Fader", 0}));

TEST_F(ScriptPanels, TwoRemovalsUndoInReverseOrder)
{
    Attach("Door");
    Attach("Checkpoint");
    ASSERT_TRUE(Click(WindowItemId(kWindow, "Remove Door")));
    ASSERT_TRUE(Click(WindowItemId(kWindow, "Remove Checkpoint")));
    FreeRemovedComponents();
    ASSERT_EQ(mObject->mComponents.size(), 1u) << "only the transform is left";

    ASSERT_TRUE(editor.UndoStep());
    EXPECT_NE(mObject->FindComponent("Checkpoint"), nullptr);
    EXPECT_EQ(mObject->FindComponent("Door"), nullptr);
    ASSERT_TRUE(editor.UndoStep());
    EXPECT_NE(mObject->FindComponent("Door"), nullptr);
}

// ---------------------------------------------------------------------------
// Panels with no remove button

TEST_F(ScriptPanels, PanelsWithoutARemoveButtonKeepTheirScripts)
{
    struct Case
    {
        const char* type;
        bool drawsText;
    };
    for (const Case& c :
         {Case{"PressA", false}, Case{"TargetHighligher", false}, Case{"BackToMenuCred", true}})
    {
        SCOPED_TRACE(c.type);
        mObject = ChildOf(mSpace, c.type);
        IComp* script = Attach(c.type);
        ASSERT_NE(script, nullptr);
        gui.Frame([this] { Draw(); });
        gui.Frame([this] { Draw(); }); // the content size is that of the frame before
        const ImGuiWindow* window = ShownWindow(kWindow);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->ContentSize.y > 0.0f, c.drawsText);
        EXPECT_FALSE(Locate(WindowItemId(kWindow, "Remove Animator")).has_value());
        EXPECT_EQ(script->mOwner, mObject);
    }
}

// ---------------------------------------------------------------------------
// Fader and logo fields

struct TimeField
{
    const char* label;
    float Fader::*time;
};

const TimeField kTimeFields[] = {
    {"Fade begin", &Fader::mFadeBegin},
    {"FadeInEnd", &Fader::mFadeInEnd},
    {"FadeOutBegin", &Fader::mFadeOutBegin},
    {"FadeOutEnd", &Fader::mFadeOutEnd},
};

TEST_F(ScriptPanels, FaderAndLogoFieldsEditTheirTimes)
{
    for (const char* type : {"Fader", "Logo", "Warper"})
    {
        SCOPED_TRACE(type);
        mObject = ChildOf(mSpace, type);
        auto* fader = static_cast<Fader*>(Attach(type));
        ASSERT_NE(fader, nullptr);
        float value = 4.125f;
        for (const TimeField& field : kTimeFields)
        {
            SCOPED_TRACE(field.label);
            const std::string text = std::to_string(value);
            ASSERT_TRUE(Type(WindowItemId(kWindow, field.label), text.c_str()));
            EXPECT_FLOAT_EQ(fader->*field.time, value);
            value += 1.5f;
        }
        EXPECT_EQ(editor.mUndo.size(), 0u) << "editing a time records nothing";
    }
}

TEST_F(ScriptPanels, LevelToOpenListsTheLevelFilesAndSetsTheNextLevel)
{
    // A name with "##" and "%" is shown and stored as it is.
    mScratch.Write("Data/Levels/B.json", "{}");
    mScratch.Write("Data/Levels/A##1%d.json", "{}");
    auto* logo = static_cast<Logo*>(Attach("Logo"));
    ASSERT_NE(logo, nullptr);
    logo->mNextLevel = "Old.json";

    const ImGuiID node = WindowItemId(kWindow, "Level to Open");
    const auto level = [node](const char* name)
    { return ChildItemId(ChildItemId(node, name), "button"); };
    EXPECT_FALSE(Locate(level("B.json")).has_value()) << "listed only while open";

    ASSERT_TRUE(Click(node));
    ASSERT_TRUE(Click(level("A##1%d.json")));
    EXPECT_EQ(logo->mNextLevel, "A##1%d.json");
    ASSERT_TRUE(Click(level("B.json")));
    EXPECT_EQ(logo->mNextLevel, "B.json");
}

// ---------------------------------------------------------------------------
// Mask script

TEST_F(ScriptPanels, GrabableBoxEditsTheFlag)
{
    auto* mask = static_cast<MaskScript*>(Attach("MaskScript"));
    ASSERT_NE(mask, nullptr);
    ASSERT_FALSE(mask->Grabable);
    const ImGuiID box = WindowItemId(kWindow, "Grabable");
    ASSERT_TRUE(Click(box));
    EXPECT_TRUE(mask->Grabable);
    ASSERT_TRUE(Click(box));
    EXPECT_FALSE(mask->Grabable);
}
} // namespace
