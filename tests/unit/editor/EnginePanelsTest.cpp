// The editor panels of the engine's components, drawn headlessly in the
// "Game Object" window: balanced whether their tree nodes are open or not,
// their remove buttons, and the edits that do more than store a value.
#include "audio/ChannelPool.h"
#include "audio/SoundEmitter.h"
#include "core/GameLoop.h"
#include "core/TransformComp.h"
#include "editor/ComponentPanel.h"
#include "editor/DeleteComp.h"
#include "editor/Editor.h"
#include "editor/SpriteBlock.h"
#include "factory/Factory.h"
#include "graphics/GraphicsManager.h"
#include "graphics/Lighting.h"
#include "graphics/Renderable.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"
#include "physics/RigidBody.h"
#include "resourcemanager/ResourceManager.h"
#include "support/ImGuiHarness.h"
#include "support/ImGuiItemFinder.h"
#include "support/SpineReportCapture.h"
#include "support/StreamCapture.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
constexpr const char* kWindow = "Game Object";

// One class's panel: the tree node it draws (null for none), its remove
// button, whether that button lies inside the open node, and whether
// removing records an undo entry.
struct PanelCase
{
    const char* type;
    const char* node;
    const char* removeLabel;
    bool removeInNode;
    bool recordsUndo;
};

const PanelCase kPanels[] = {
    {"Camera", "Camera", "Remove Camera", true, true},
    {"Renderable", "Renderable", "Remove Renderable", true, true},
    {"TextComponent", "TextComponent", "Remove TextComponent", true, true},
    {"ParticleEmitter", nullptr, "Remove ParticleEmitter", false, true},
    {"SpineSkeletonComp", nullptr, "Remove SpineComp", false, true},
    {"Lighting", "Lighting", "Remove Lighting", true, true},
    {"AlphaComp", nullptr, "Remove AlphaComp", false, false},
    {"RigidBody", "Rigidbody", "Remove RigidBody", true, true},
    {"Collider", "Collider", "Remove Collider", true, true},
    {"SoundEmitter", "SoundEmmiter", "Remove Sound Emmiter", true, true},
    {"SoundListener", nullptr, "Remove Sound Listener", false, true},
};

ImGuiID NodeId(const char* node)
{
    return WindowItemId(kWindow, node);
}

ImGuiID RemoveId(const PanelCase& panel)
{
    return panel.removeInNode ? ChildItemId(NodeId(panel.node), panel.removeLabel)
                              : WindowItemId(kWindow, panel.removeLabel);
}

class EnginePanels : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        ResetEditor();
        fs::create_directories(mScratch.Path() / "Data" / "Sprites");
        Factory& factory = *Factory::GetInstance();
        RegisterMainCreators(factory);
        ResourceManager::GetInstance()->Initialize();
        PhysicsSystem::GetInstance()->Initialize();
        GraphicsManager::GetInstance()->Initialize();
        mSpace = NewSpace("Main");
        mObject = ChildOf(mSpace, "Obj");
    }
    void TearDown() override
    {
        FreeRemovedComponents();
        WorldFixture::TearDown();
        ResetEditor();
    }

    static void ResetEditor()
    {
        Editor* editor = Editor::GetInstance();
        editor->mPlaying = false;
        editor->mSelected = nullptr;
        editor->mCurrentSpace = nullptr;
    }

    IComp* Add(const char* type)
    {
        return mObject->AddComponent(Factory::GetInstance()->CreateComponent(type));
    }

    // The object's panels in a window of fixed place and size, as the
    // "Game Object" window draws them; `openNode` is held open.
    std::function<void()> Panels(const char* openNode = nullptr)
    {
        return [this, openNode]
        {
            ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Always);
            ImGui::SetNextWindowSize(ImVec2(700, 1070), ImGuiCond_Always);
            ImGui::Begin(kWindow);
            if (openNode != nullptr)
                ImGui::GetStateStorage()->SetInt(ImGui::GetID(openNode), 1);
            // A panel may remove its own component: walk a copy.
            std::vector<IComp*> components;
            for (const auto& component : mObject->mComponents)
                components.push_back(component.get());
            for (IComp* component : components)
                component->Inspect();
            ImGui::End();
        };
    }

    // A press and release at `at`, each frame drawing `draw`.
    void ClickAt(ImVec2 at, const std::function<void()>& draw)
    {
        mGui.SetMouse(at.x, at.y, false);
        mGui.Frame(draw);
        mGui.SetMouse(at.x, at.y, true);
        mGui.Frame(draw);
        mGui.SetMouse(at.x, at.y, false);
        mGui.Frame(draw);
    }

    // Where the item `id` lies on the first rows of the window.
    std::optional<ImVec2> FindOnTopRows(ImGuiID id, const std::function<void()>& draw)
    {
        ImGuiItemFinder find(mGui, draw);
        for (float y = 30.0f; y <= 60.0f; y += 5.0f)
            if (auto at = find.AlongRow(id, y, 0.0f, 700.0f, 3.0f))
                return at;
        return std::nullopt;
    }

    void Click(ImGuiID id, const std::function<void()>& draw)
    {
        mGui.Frame(draw); // the window exists from its first frame on
        ImGuiItemFinder find(mGui, draw);
        const std::optional<ImVec2> at = find.InWindow(id, kWindow);
        ASSERT_TRUE(at.has_value());
        ClickAt(*at, draw);
    }

    SpineReportCapture mSpineReports; // the default export is not in the scratch Data
    StreamCapture mOut{std::cout};    // the panels' console lines
    ImGuiHarness mGui;
    Space* mSpace = nullptr;
    ZGameObject* mObject = nullptr;
    Editor& mEditor = *Editor::GetInstance();
};

class EnginePanelTable : public EnginePanels, public ::testing::WithParamInterface<PanelCase>
{
};

std::string CaseName(const ::testing::TestParamInfo<PanelCase>& info)
{
    return info.param.type;
}
} // namespace

TEST_P(EnginePanelTable, DrawsBalancedWithItsNodeOpenOrClosed)
{
    const PanelCase& panel = GetParam();
    ASSERT_NE(Add(panel.type), nullptr);
    mGui.Frame(Panels());
    for (int i = 0; i < 3; ++i)
        mGui.Frame(Panels(panel.node != nullptr ? panel.node : "unused"));
    mGui.Frame(Panels());
    EXPECT_NE(mObject->FindComponent(panel.type), nullptr);
    EXPECT_TRUE(mEditor.mUndo.empty()); // drawing alone records nothing
}

TEST_P(EnginePanelTable, RemoveButtonTakesTheComponentOffAndUndoBringsItBack)
{
    const PanelCase& panel = GetParam();
    ASSERT_NE(Add(panel.type), nullptr);
    const auto draw = Panels(panel.node);
    const std::optional<ImVec2> at = FindOnTopRows(RemoveId(panel), draw);
    ASSERT_TRUE(at.has_value()) << panel.removeLabel;

    ClickAt(*at, draw);
    FreeRemovedComponents();
    EXPECT_EQ(mObject->FindComponent(panel.type), nullptr);
    if (!panel.recordsUndo)
    {
        EXPECT_TRUE(mEditor.mUndo.empty());
        return;
    }
    ASSERT_EQ(mEditor.mUndo.size(), 1u);
    EXPECT_EQ(mEditor.mUndo.back().target.Resolve(), mObject);
    EXPECT_NE(dynamic_cast<DeleteComp*>(mEditor.mUndo.back().record.get()), nullptr);

    EXPECT_TRUE(mEditor.UndoStep());
    EXPECT_NE(mObject->FindComponent(panel.type), nullptr);
    mGui.Frame(Panels(panel.node)); // the rebuilt component's panel draws too
}

INSTANTIATE_TEST_SUITE_P(Classes, EnginePanelTable, ::testing::ValuesIn(kPanels), CaseName);

TEST_F(EnginePanels, ChoosingADayTextureRecordsTheOldNamesForUndo)
{
    const std::string picked = "Data/Sprites/PanelPick.png";
    const unsigned char pixels[4 * 4 * 4] = {};
    ASSERT_NE(stbi_write_png(picked.c_str(), 4, 4, 4, pixels, 4 * 4), 0);
    auto* sprite = static_cast<Renderable*>(Add("Renderable"));
    const std::string oldDay = sprite->filenameDay;
    const std::string oldNight = sprite->filenameNight;
    const auto draw = Panels("Renderable");

    Click(ChildItemId(NodeId("Renderable"), "Day Texture"), draw);
    mGui.Frame(draw); // a popup takes its size from its second frame on
    const ImGuiWindow* popup = ShownWindow("##Combo_00");
    ASSERT_NE(popup, nullptr);
    // The folder's only picture: the image button at the bottom, below the filter.
    ClickAt(ImVec2(popup->Pos.x + 30.0f, popup->Pos.y + popup->Size.y - 60.0f), draw);

    EXPECT_EQ(sprite->filenameDay, picked);
    EXPECT_EQ(sprite->filenameNight, "Data/Sprites/PanelPick_night.png");
    ASSERT_EQ(mEditor.mUndo.size(), 1u);
    EXPECT_EQ(mEditor.mUndo.back().target.Resolve(), sprite);
    const auto* record = dynamic_cast<SpriteBlock*>(mEditor.mUndo.back().record.get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->mDayName, oldDay);
    EXPECT_EQ(record->mNightName, oldNight);

    EXPECT_TRUE(mEditor.UndoStep());
    EXPECT_EQ(sprite->filenameDay, oldDay);
    EXPECT_EQ(sprite->filenameNight, oldNight);
}

TEST_F(EnginePanels, DynamicMovesTheBodyBetweenTheCollisionListsWithoutDuplicates)
{
    auto* body = static_cast<RigidBody*>(Add("RigidBody"));
    const auto& lists = CollisionSystem::GetInstance()->mBodyLists.at(mSpace);
    const auto count = [](const std::vector<RigidBody*>& list, const RigidBody* item)
    { return std::count(list.begin(), list.end(), item); };
    ASSERT_EQ(count(lists[CollisionSystem::kStatic], body), 1);
    const auto draw = Panels("Rigidbody");
    const ImGuiID dynamic = ChildItemId(NodeId("Rigidbody"), "Dynamic");

    Click(dynamic, draw);
    EXPECT_TRUE(body->mDynamic);
    EXPECT_EQ(count(lists[CollisionSystem::kDynamic], body), 1);
    EXPECT_EQ(count(lists[CollisionSystem::kStatic], body), 0);

    Click(dynamic, draw);
    EXPECT_FALSE(body->mDynamic);
    EXPECT_EQ(count(lists[CollisionSystem::kDynamic], body), 0);
    EXPECT_EQ(count(lists[CollisionSystem::kStatic], body), 1);
}

TEST_F(EnginePanels, LightingPanelSizesItsOwnerByTheRadius)
{
    auto* light = static_cast<Lighting*>(Add("Lighting"));
    light->mRadius = 3.0f;
    mGui.Frame(Panels());
    EXPECT_FLOAT_EQ(mObject->mTransform->mLocal.scaleX, 6.0f);
    EXPECT_FLOAT_EQ(mObject->mTransform->mLocal.scaleY, 6.0f);
}

TEST_F(EnginePanels, TickingPlayLetsAOneShotThatHasPlayedPlayAgain)
{
    // A one-shot whose sound ended: its index was given back at an audio
    // update, and Play was then unticked in the editor, where no audio update
    // runs to see it off.
    auto* emitter = static_cast<SoundEmitter*>(Add("SoundEmitter"));
    ReleaseEmitterIndex(emitter->mIndex);
    emitter->mIndex = -1;
    emitter->mPlayed = true;
    emitter->mPlay = false;

    Click(ChildItemId(NodeId("SoundEmmiter"), "Play"), Panels("SoundEmmiter"));
    ASSERT_TRUE(emitter->mPlay);
    EXPECT_FALSE(emitter->mPlayed);

    emitter->Update(); // the next audio update
    EXPECT_GE(emitter->mIndex, 0);
}

TEST_F(EnginePanels, SubFoldersListsEveryDepthSortedAndSkipsUnsafeNames)
{
    const fs::path sprites = mScratch.Path() / "Data" / "Sprites";
    fs::create_directories(sprites / "b" / "deep");
    fs::create_directories(sprites / "a");
    fs::create_directories(sprites / "x\\..\\y" / "inside");
    mScratch.Write("Data/Sprites/file.png", "not a folder");

    EXPECT_EQ(
        SubFolders("Data/Sprites"),
        (std::vector<std::string>{"Data/Sprites/a", "Data/Sprites/b", "Data/Sprites/b/deep"}));
    EXPECT_TRUE(SubFolders("Data/Missing").empty());
}
