// The editor panels of the scripts that edit something: each draws in the
// object window without tripping the GUI library's asserts; the remove
// buttons take their script off with an undo record only where one is meant;
// the path and region overlays drag by the mouse's world point and keep their
// indices valid through additions and removals; the overlay keys rest while a
// text field is typed into; the light, switch, noise and archetype panels
// edit what they show.
#include "core/GameLoop.h"
#include "core/InputManager.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "editor/ComponentPanel.h"
#include "editor/Editor.h"
#include "factory/Factory.h"
#include "game/AnimatorMGR.h"
#include "game/CameraMovement.h"
#include "game/ChangeDirMove.h"
#include "game/EnemyBehavior.h"
#include "game/GameplaySound.h"
#include "game/Guide.h"
#include "game/LightScript.h"
#include "game/LightSwitch.h"
#include "game/Path2D.h"
#include "game/WallTrigger.h"
#include "graphics/Camera.h"
#include "graphics/DebugLineBuffer.h"
#include "graphics/SpineSkeletonComp.h"
#include "support/ImGuiHarness.h"
#include "support/ImGuiItemFinder.h"
#include "support/StreamCapture.h"
#include "support/TestKeyboard.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <limits>
#include <list>
#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr const char* kWindow = "Game Object";
// These key numbers go to TestKeyboard's Press and Release and also index the input manager's
// mKeyReleased, so both uses must agree on them.
constexpr int kSpace = 44;
constexpr int kP = 19;
constexpr int kLeftShift = 225;

// A path of tree-node labels from the window down; the ids of the nodes
// along it.
std::vector<ImGuiID> NodeIds(const std::vector<std::string>& path)
{
    // Each label is hashed with the id of the node above it as the seed, so the same label under
    // two parents has two ids. All ids along the path are returned, not just the last, because
    // Draw has to open the outer nodes before an inner one is drawn: {"Regions", "Region_1[X]"}
    // gives two ids.
    std::vector<ImGuiID> ids;
    ImGuiID parent = ImHashStr(kWindow);
    for (const std::string& label : path)
    {
        parent = ChildItemId(parent, label);
        ids.push_back(parent);
    }
    return ids;
}

// An empty node list means the item sits directly in the window, so the window's own id becomes
// the parent.
ImGuiID ItemId(const std::vector<std::string>& nodes, const std::string& label)
{
    const std::vector<ImGuiID> ids = NodeIds(nodes);
    return ChildItemId(ids.empty() ? ImHashStr(kWindow) : ids.back(), label);
}

// The id of `label` below the pushed integer id `number` under `parent`.
ImGuiID NumberedItemId(ImGuiID parent, int number, const std::string& label)
{
    // ImGui hashes the raw bytes of a pushed integer rather than its digits, so the int itself is
    // hashed here with the parent's id as the seed. Number 2 and label "Remove" name the third
    // row's button.
    return ChildItemId(ImHashData(&number, sizeof(number), parent), label);
}

// Compares addresses only, so the count can still be asked for after the script has left its
// object.
int Entries(const std::list<Animator*>& list, const IComp* script)
{
    return static_cast<int>(std::count(list.begin(), list.end(), script));
}

int TagCount(const ZGameObject& object, const std::string& tag)
{
    return static_cast<int>(std::count(object.mTags.begin(), object.mTags.end(), tag));
}

// Both blocks: a direct child of a space keeps its own world block.
void Place(ZGameObject* object, Vec2 position)
{
    // The write takes effect at once, without a transform update, which lets a test move the
    // object or the mouse between two frames. Scale is left as it was.
    for (Transform* block : {&object->mTransform->mLocal, &object->mTransform->mWorld})
    {
        block->positionX = position.x;
        block->positionY = position.y;
    }
}

// The tolerance is needed because many expected places come from float subtraction: 14.1 - 10 is
// not exactly 4.1f.
void ExpectNear(Vec2 actual, Vec2 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

class ScriptPanelsTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        // Attach and the parameterised tests ask the factory for scripts by name, so the creators
        // have to be registered before any test body runs.
        RegisterMainCreators(*Factory::GetInstance());
        AnimatorMGR::GetInstance()->Initialize(); // the first registration wins: harmless again
        // The editor, the selected region and the archetype filter outlive a single test, so they
        // are put back to a known state here. The largest int32 stands for no selection, as no
        // region list in these tests reaches that index.
        editor.mPlaying = false;
        gSelectedRegion = std::numeric_limits<std::int32_t>::max();
        ArchetypeFilter.Clear();
        mSpace = NewSpace("Main");
        mObject = ChildOf(mSpace, "Thing");
        // No window here: the mouse's world point is the camera's position.
        mCameraObject = ChildOf(mSpace, "Cam");
        mCamera = static_cast<Camera*>(mCameraObject->AddComponent(std::make_unique<Camera>()));
    }
    void TearDown() override
    {
        // Components that a panel took off are freed while the world still stands, before the base
        // fixture tears it down. The globals are reset as well, so that a selection or search does
        // not leak into the next test.
        FreeRemovedComponents();
        gSelectedRegion = std::numeric_limits<std::int32_t>::max();
        ArchetypeFilter.Clear();
        WorldFixture::TearDown();
    }

    // Returns null when the factory makes nothing for the name. The object owns the component and
    // the caller gets a plain pointer. The cast is unchecked, so T must be the class that the
    // factory creates for `type`.
    template <class T> T* Attach(const char* type)
    {
        std::unique_ptr<IComp> made = Factory::GetInstance()->CreateComponent(type);
        return made != nullptr ? static_cast<T*>(mObject->AddComponent(std::move(made))) : nullptr;
    }

    void MouseAt(Vec2 world) { Place(mCameraObject, world); }

    // The panels of the object in the object window, with the tree nodes of
    // mOpen open and, before them, mBeforePanels (a text field being edited,
    // say).
    void Draw()
    {
        // A fixed place and size keep the layout the same from frame to frame, so a position found
        // by Locate still holds when Click presses there.
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(ImVec2(900.0f, 900.0f));
        ImGui::Begin(kWindow);
        // Open states live in the storage of the current window, so they are written between Begin
        // and End and before the panels read them. Writing them in each frame keeps the nodes open
        // whatever a click did to them.
        for (const std::vector<std::string>& path : mOpen)
            for (ImGuiID id : NodeIds(path))
                ImGui::GetStateStorage()->SetInt(id, 1);
        if (mBeforePanels)
            mBeforePanels();
        // The scripts' panels only: the copy lets a panel remove its own.
        std::vector<IComp*> components;
        for (const auto& component : mObject->mComponents)
            if (dynamic_cast<Animator*>(component.get()) != nullptr)
                components.push_back(component.get());
        // The loop runs over plain pointers collected beforehand, so a panel that takes its script
        // out of mComponents does not disturb the iteration.
        for (IComp* component : components)
            component->Inspect();
        ImGui::End();
    }

    void Frame()
    {
        gui.Frame([this] { Draw(); });
    }

    // One frame as if a text field of another panel were being typed into.
    void FrameWhileTyping()
    {
        // ImGui recomputes WantTextInput when a frame begins, so a value set before the frame
        // would be lost. The hook sets it inside the frame, ahead of the panels, and is cleared
        // afterwards so that the next Frame is an ordinary one.
        mBeforePanels = [] { ImGui::GetIO().WantTextInput = true; };
        Frame();
        mBeforePanels = nullptr;
    }

    // Where `id` lies: down the window's left side first, then row by row
    // over its top (a button on the same line as a text lies further right).
    std::optional<ImVec2> Locate(ImGuiID id, const char* window = kWindow, bool rows = true)
    {
        // Returns the mouse position at which the item was found, or nothing. Passing false for
        // `rows` stops after the search of the left side, which suits items that are expected to
        // be absent, because a full scan would have to run to its end.
        Frame(); // the window must have been drawn to be searched
        ImGuiItemFinder find(gui, [this] { Draw(); });
        if (auto at = find.InWindow(id, window))
            return at;
        const ImGuiWindow* shown = ShownWindow(window);
        if (shown == nullptr || !rows)
            return std::nullopt;
        // The row scan covers at most the top 300 pixels. In the 900 by 900 object window that is
        // 100 rows, 3 pixels apart, probed at steps of 6 pixels across. An item further down is
        // found only by the search of the left side.
        const float bottom = std::min(shown->Pos.y + shown->Size.y, shown->Pos.y + 300.0f);
        for (float y = shown->Pos.y; y < bottom; y += 3.0f)
            if (auto at = find.AlongRow(id, y, shown->Pos.x, shown->Pos.x + shown->Size.x, 6.0f))
                return at;
        return std::nullopt;
    }

    // A press and release of the first button over `id`; false when it is
    // nowhere in the window.
    bool Click(ImGuiID id, const char* window = kWindow)
    {
        const std::optional<ImVec2> at = Locate(id, window);
        if (!at)
            return false;
        // ImGui sees a click as a change of the button between frames, so the press and the
        // release each need a frame of their own.
        gui.SetMouse(at->x, at->y, true);
        Frame();
        gui.SetMouse(at->x, at->y, false);
        Frame();
        return true;
    }

    // Clicks into the text field `id`, replaces its text with `text` and
    // leaves it with a click elsewhere.
    bool Type(ImGuiID id, const char* text)
    {
        // True means only that the field was found and typed into. Whether the panel accepted the
        // text is for the caller to check.
        if (!Click(id))
            return false;
        // The click has made this field the active one, so the shared input state now belongs to
        // it. With its whole text selected, the queued characters replace the old text instead of
        // being inserted into it.
        ImGui::GetCurrentContext()->InputTextState.SelectAll();
        gui.IO().AddInputCharactersUTF8(text);
        Frame();
        // A press far from the fields takes the focus away, which ends the edit. It lies near the
        // lower right corner of the 900 by 900 window, so a panel that grew that far would get in
        // its way.
        gui.SetMouse(890.0f, 890.0f, true);
        Frame();
        gui.SetMouse(890.0f, 890.0f, false);
        Frame();
        return true;
    }

    // The editor and the manager are singletons shared by all tests in the process, while the
    // keyboard and the ImGui harness below are made anew for each test.
    Editor& editor = *Editor::GetInstance();
    AnimatorMGR& manager = *AnimatorMGR::GetInstance();
    TestKeyboard keys;
    ImGuiHarness gui;
    Space* mSpace = nullptr;
    ZGameObject* mObject = nullptr; // the object whose panels are drawn
    ZGameObject* mCameraObject = nullptr;
    Camera* mCamera = nullptr;
    // Each entry is a path of labels from the window down, as NodeIds takes it. While the list is
    // empty, Draw forces no node open.
    std::vector<std::vector<std::string>> mOpen;
    std::function<void()> mBeforePanels;
};

// ---------------------------------------------------------------------------
// Every panel draws, closed and with its nodes open

struct DrawCase
{
    // Serves three purposes: the name the factory creates from, the name FindComponent looks for
    // and the name of the test case.
    const char* type;
    std::vector<std::vector<std::string>> open;
};

class ScriptPanelsDraw : public ScriptPanelsTest, public ::testing::WithParamInterface<DrawCase>
{
};

TEST_P(ScriptPanelsDraw, DrawsClosedAndOpenWithoutAnAssert)
{
    std::unique_ptr<IComp> made = Factory::GetInstance()->CreateComponent(GetParam().type);
    ASSERT_NE(made, nullptr);
    IComp* script = mObject->AddComponent(std::move(made));
    // A path or a camera script gets some content so that the code drawing single points and
    // regions runs too. Selecting region 1 is what makes the labels in the parameter list read
    // "Region_0[ ]" and "Region_1[X]"; with another selection those nodes would not be found and
    // opened.
    if (auto* path = dynamic_cast<Path2D*>(script))
    {
        path->AddPoint(0.0f, {0.0f, 0.0f});
        path->AddPoint(1.0f, {2.0f, 0.0f});
    }
    if (auto* camera = dynamic_cast<CameraMovement*>(script))
    {
        camera->AddRegion({0, 0}, {10, 10}, {0, 0}, {0, 0}, 20);
        camera->AddRegion({20, 0}, {10, 10}, {0, 0}, {0, 0}, 20);
        gSelectedRegion = 1;
    }
    // Some panels work on a skeleton next to their script, as the one of GameplaySound does, so
    // one is present in all cases.
    auto skeleton = std::make_unique<SpineSkeletonComp>();
    mObject->AddComponent(std::move(skeleton));

    // The first frame draws with no node forced open. The second opens the nodes, and the third
    // draws them again with the sizes ImGui measured in the frame before.
    Frame();
    mOpen = GetParam().open;
    Frame();
    Frame();
    // Finding the same pointer again shows that drawing alone neither removed nor replaced the
    // script.
    EXPECT_EQ(mObject->FindComponent(GetParam().type), script);
}

INSTANTIATE_TEST_SUITE_P(
    Panels, ScriptPanelsDraw,
    ::testing::Values(DrawCase{"Path2D", {{"Points", "Add new point"}}}, DrawCase{"Guide", {}},
                      DrawCase{"ChangeDirMove", {{"Move Dir"}}},
                      DrawCase{"CameraMovement",
                               {{"Regions", "Region_0[ ]"},
                                {"Regions", "Region_1[X]"},
                                {"Regions", "Add new Region"}}},
                      DrawCase{"WallTrigger", {{"WallTrigger"}}},
                      DrawCase{"EnemyBehavior", {{"EnemyBehavior"}}}, DrawCase{"LightScript", {}},
                      DrawCase{"LightSwitch", {}}, DrawCase{"GameplaySound", {}}),
    [](const ::testing::TestParamInfo<DrawCase>& test) { return std::string(test.param.type); });

// ---------------------------------------------------------------------------
// Remove buttons

struct RemoveCase
{
    const char* type;
    // Empty when the button is to be clicked without forcing any node open. It is used both to
    // open the nodes and to work out the button's id.
    std::vector<std::string> nodes; // the tree nodes the button sits in
    const char* button;
    bool recorded; // leaves an undo record
};

class ScriptPanelsRemove : public ScriptPanelsTest, public ::testing::WithParamInterface<RemoveCase>
{
};

TEST_P(ScriptPanelsRemove, TakesTheScriptOffWithAnUndoRecordOnlyWhereMeant)
{
    const RemoveCase& c = GetParam();
    std::unique_ptr<IComp> made = Factory::GetInstance()->CreateComponent(c.type);
    ASSERT_NE(made, nullptr);
    auto* script = static_cast<Animator*>(mObject->AddComponent(std::move(made)));
    // The script is registered so that removal has its place in the manager to clear as well. A
    // leftover entry in mTickedList would keep pointing at a component that is about to be freed.
    manager.Register(script);
    if (!c.nodes.empty())
        mOpen = {c.nodes};

    ASSERT_TRUE(Click(ItemId(c.nodes, c.button))) << c.button;

    EXPECT_EQ(mObject->FindComponent(c.type), nullptr);
    EXPECT_EQ(Entries(manager.mTickedList, script), 0);
    // Exactly one record is expected although the click spans several frames, so a button that
    // fired twice would show here.
    EXPECT_EQ(editor.mUndo.size(), c.recorded ? 1u : 0u);
    // The object draws on without it.
    Frame();
    // The removed component is freed before the undo, so the undo step has to bring the script
    // back without relying on the old object. That is also why the check below looks for the type
    // and not for the old pointer.
    FreeRemovedComponents();
    if (c.recorded)
    {
        ASSERT_TRUE(editor.UndoStep());
        EXPECT_NE(mObject->FindComponent(c.type), nullptr);
    }
}

// WallTrigger appears twice because its button is tested both with the node left alone and with it
// open. The suffix "Open" keeps the two names apart, as GoogleTest requires unique names within a
// suite.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ScriptPanelsRemove,
    ::testing::Values(RemoveCase{"Path2D", {}, "Remove Path", false},
                      RemoveCase{"ChangeDirMove", {}, "Remove ChangeDirMove", true},
                      RemoveCase{"CameraMovement", {}, "CameraMovement", false},
                      RemoveCase{"WallTrigger", {}, "Remove WallTrigger", true},
                      RemoveCase{"WallTrigger", {"WallTrigger"}, "Remove WallTrigger", true},
                      RemoveCase{"EnemyBehavior", {"EnemyBehavior"}, "Remove EnemyBehavior", false},
                      RemoveCase{"LightScript", {}, "Remove Light Script", true},
                      RemoveCase{"LightSwitch", {}, "Remove Light Switcher", true},
                      RemoveCase{"GameplaySound", {}, "Remove GamePlaySound Script", true}),
    [](const ::testing::TestParamInfo<RemoveCase>& test)
    { return std::string(test.param.type) + (test.param.nodes.empty() ? "" : "Open"); });

TEST_F(ScriptPanelsTest, GuideHasNoRemoveButtonAndEditsThePathObjectName)
{
    auto* guide = Attach<Guide>("Guide");
    ASSERT_NE(guide, nullptr);
    // Only the window's left side is searched, since a button that is not there would otherwise
    // cost the whole row scan.
    EXPECT_FALSE(Locate(ItemId({}, "Remove Guide"), kWindow, false).has_value());

    // The typed name has 33 characters. Only 31 fit beside the terminator, so the last two, "ed",
    // are cut off.
    ASSERT_TRUE(Type(ItemId({}, "Path Object"), "PathHolderWithAVeryLongNameIndeed"));
    // 32 bytes with the terminator.
    EXPECT_EQ(guide->PathObjectName, std::string("PathHolderWithAVeryLongNameInde"));
    EXPECT_EQ(mObject->FindComponent("Guide"), guide);
}

// ---------------------------------------------------------------------------
// Path2D

class PathPanel : public ScriptPanelsTest
{
protected:
    void SetUp() override
    {
        ScriptPanelsTest::SetUp();
        path = Attach<Path2D>("Path2D");
        ASSERT_NE(path, nullptr);
        path->Points.clear(); // Initialize gave it the point (0, (0, 0))
        // Points are stored relative to the object. Placing it at x = 10 makes a mix-up of local
        // and world coordinates visible: the local point (4, 0) lies at (14, 0) in the world.
        Place(mObject, {10.0f, 0.0f});
    }

    // Counts vertices and not lines, so one line adds two.
    std::uint32_t DebugLinesOfSpace() const { return DebugLinesOf(mSpace).mCount; }

    std::vector<float> Times() const
    {
        std::vector<float> times;
        for (const PathPoint& point : path->Points)
            times.push_back(point.time);
        return times;
    }

    Path2D* path = nullptr;
};

TEST_F(PathPanel, AddAppendsTheNewPointAndDropsTheDrag)
{
    path->AddPoint(0.0f, {0.0f, 0.0f});
    path->DraggedPoint = 0;
    // The fields are x, y and time in that order, so the new point is at (3, 4) with time 2.
    path->NewPoint = {3.0f, 4.0f, 2.0f};
    mOpen = {{"Points", "Add new point"}};

    ASSERT_TRUE(Click(ItemId({"Points", "Add new point"}, "Add")));

    ASSERT_EQ(path->Points.size(), 2u);
    EXPECT_EQ(path->Points[1].time, 2.0f);
    ExpectNear(path->Points[1].position, {3.0f, 4.0f});
    EXPECT_EQ(path->DraggedPoint, Path2D::kNoPoint);
}

TEST_F(PathPanel, RemoveTakesTheFirstPointWithThatTimeAndDropsTheDrag)
{
    path->AddPoint(0.0f, {0.0f, 0.0f});
    path->AddPoint(1.0f, {1.0f, 0.0f});
    path->AddPoint(1.0f, {2.0f, 0.0f});
    path->AddPoint(2.0f, {3.0f, 0.0f});
    // Index 3 is the last of four points and would lie past the end once one is gone, so a removal
    // must not leave the drag standing.
    path->DraggedPoint = 3;
    mOpen = {{"Points"}};

    // The third point's button: the second shares its time and goes.
    ASSERT_TRUE(Click(NumberedItemId(NodeIds({"Points"}).back(), 2, "Remove")));

    // The times 0, 1, 1, 2 become 0, 1, 2. The point left at index 1 has the position (2, 0), so
    // it is the one whose button was clicked, and its earlier twin at (1, 0) is gone.
    EXPECT_EQ(Times(), (std::vector<float>{0.0f, 1.0f, 2.0f}));
    ExpectNear(path->Points[1].position, {2.0f, 0.0f});
    EXPECT_EQ(path->DraggedPoint, Path2D::kNoPoint);
}

TEST_F(PathPanel, RemovingEveryPointLeavesAnEmptyPathThatPAddsNothingTo)
{
    path->AddPoint(0.0f, {0.0f, 0.0f});
    mOpen = {{"Points"}};
    ASSERT_TRUE(Click(NumberedItemId(NodeIds({"Points"}).back(), 0, "Remove")));
    ASSERT_TRUE(path->Points.empty());

    // P continues from the last point, and an empty path has none to continue from. Two frames are
    // drawn with the key held to show that the list stays empty.
    keys.Press(kP);
    Frame();
    Frame();
    EXPECT_TRUE(path->Points.empty());
}

TEST_F(PathPanel, TypedTimesAreStoredUnlessTheyAreNotFinite)
{
    path->AddPoint(1.0f, {0.0f, 0.0f});
    mOpen = {{"Points"}};
    // The label is part of the id, so its leading space matters. The number in it counts from 1,
    // so this is the field of Points[0].
    const ImGuiID field = ItemId({"Points"}, " Time of path with index1");

    ASSERT_TRUE(Type(field, "2.5"));
    EXPECT_EQ(path->Points[0].time, 2.5f);
    // Too large for a float: it reads as an infinity.
    ASSERT_TRUE(Type(field, "1e999"));
    EXPECT_EQ(path->Points[0].time, 2.5f);
}

TEST_F(PathPanel, SpaceDragsThePointUnderTheMouseToTheMousesWorldPoint)
{
    path->AddPoint(0.0f, {0.0f, 0.0f});
    path->AddPoint(1.0f, {4.0f, 0.0f});
    path->AddPoint(2.0f, {8.0f, 0.0f});
    // Within 0.125 of the second point's place (10 + 4, 0).
    MouseAt({14.1f, 0.05f});
    // The key stays held until Release, so the frames that follow continue the same drag. The
    // first frame both picks the point and moves it: 14.1 - 10 gives the local x of 4.1.
    keys.Press(kSpace);
    Frame();
    EXPECT_EQ(path->DraggedPoint, 1);
    ExpectNear(path->Points[1].position, {4.1f, 0.05f});

    // Held, the point follows the mouse however far it goes.
    MouseAt({20.0f, 3.0f});
    // The mouse is now 6 units from where the point was, far outside the picking distance, yet the
    // point follows, because DraggedPoint remembers it by index. Its local x becomes 20 - 10 = 10.
    Frame();
    ExpectNear(path->Points[1].position, {10.0f, 3.0f});
    ExpectNear(path->Points[0].position, {0.0f, 0.0f});
    ExpectNear(path->Points[2].position, {8.0f, 0.0f});

    // Released, the point stays; held again away from every point, nothing moves.
    keys.Release(kSpace);
    // The drag ends on the released flag, which is set by hand for exactly one frame. Left set, it
    // would also be seen in the later frame that presses the key again.
    InputManager::GetInstance()->mKeyReleased[kSpace] = true;
    Frame();
    EXPECT_EQ(path->DraggedPoint, Path2D::kNoPoint);
    InputManager::GetInstance()->mKeyReleased[kSpace] = false;
    MouseAt({30.0f, 30.0f});
    keys.Press(kSpace);
    Frame();
    ExpectNear(path->Points[1].position, {10.0f, 3.0f});
}

TEST_F(PathPanel, AMouseWithNoFinitePlaceStoresNothing)
{
    path->AddPoint(0.0f, {0.0f, 0.0f});
    MouseAt({10.0f, 0.0f});
    keys.Press(kSpace);
    Frame();
    // The drag has to be under way first; otherwise the frame with the infinite position would
    // pass simply because no point was held.
    ASSERT_EQ(path->DraggedPoint, 0);

    MouseAt({std::numeric_limits<float>::infinity(), 0.0f});
    Frame();
    EXPECT_TRUE(std::isfinite(path->Points[0].position.x));
    EXPECT_TRUE(std::isfinite(path->Points[0].position.y));
}

TEST_F(PathPanel, PHeldAppendsAPointEveryFrameAfterTheLast)
{
    path->AddPoint(0.0f, {1.0f, 2.0f});
    keys.Press(kP);
    Frame();
    Frame();
    keys.Release(kP);
    Frame();

    // Two frames with the key held add two points, each one time unit after the last, and the
    // frame after the release adds none. The x value goes from 1 to 21 over the two additions
    // while y stays at 2.
    EXPECT_EQ(Times(), (std::vector<float>{0.0f, 1.0f, 2.0f}));
    ExpectNear(path->Points[2].position, {21.0f, 2.0f});
}

TEST_F(PathPanel, DrawsEachPointAsASquareJoinedToTheNext)
{
    path->AddPoint(0.0f, {0.0f, 0.0f});
    path->AddPoint(1.0f, {4.0f, 0.0f});
    ClearDebugLines();
    const std::uint32_t before = DebugLinesOfSpace();
    // This makes 2 * (4 + 4 + 1) = 18 vertices. A line from the last point back to the first would
    // make it 20, so the path is drawn open.
    Frame();
    // Two squares and one joining line, two vertices each.
    EXPECT_EQ(DebugLinesOfSpace() - before, 2u * (4u + 4u + 1u));
}

TEST_F(PathPanel, KeysRestWhileATextFieldIsBeingEdited)
{
    // With a drag already under way, all three actions are offered in one frame: the held space
    // bar would move the point to (2, 5), P would append another and the release flag would end
    // the drag. None of them may happen.
    path->AddPoint(0.0f, {0.0f, 0.0f});
    path->DraggedPoint = 0;
    MouseAt({12.0f, 5.0f});
    keys.Press(kSpace);
    keys.Press(kP);
    InputManager::GetInstance()->mKeyReleased[kSpace] = true;
    FrameWhileTyping();
    InputManager::GetInstance()->mKeyReleased[kSpace] = false;

    ASSERT_EQ(path->Points.size(), 1u);
    ExpectNear(path->Points[0].position, {0.0f, 0.0f});
    EXPECT_EQ(path->DraggedPoint, 0); // the release was typed, not acted on
}

// ---------------------------------------------------------------------------
// CameraMovement

class RegionPanel : public ScriptPanelsTest
{
protected:
    void SetUp() override
    {
        ScriptPanelsTest::SetUp();
        camera = Attach<CameraMovement>("CameraMovement");
        ASSERT_NE(camera, nullptr);
        camera->Regions.clear(); // Initialize gave it a region
        // The current region is an index into the list just cleared, so it is reset along with it.
        camera->CurrentRegion = CameraMovement::kNoRegion;
    }

    void AddRegions(int count)
    {
        // Region i sits at x = 20 * i and is 10 wide, which leaves a gap of 10 between neighbours,
        // so the mouse positions used below can mean only one region.
        for (int i = 0; i < count; ++i)
            camera->AddRegion({20.0f * static_cast<float>(i), 0.0f}, {10.0f, 10.0f}, {0, 0}, {0, 0},
                              20.0f);
    }

    CameraMovement* camera = nullptr;
};

// One removal: how many regions there are, which one is current, which index is removed and what
// CurrentRegion must be afterwards. With 3 regions and region 2 current, removing region 0 shifts
// the rest down by one, so the same region is now number 1.
struct RegionRemovalCase
{
    const char* what;
    int regions;
    int current;
    int removed;
    int expected;
};

class RegionRemoval : public RegionPanel, public ::testing::WithParamInterface<RegionRemovalCase>
{
};

TEST_P(RegionRemoval, KeepsCurrentRegionNamingTheSameRegion)
{
    const RegionRemovalCase& c = GetParam();
    AddRegions(c.regions);
    camera->CurrentRegion = c.current;
    // The drag holds region 0, which several cases do not remove. It is dropped all the same,
    // because a removal can shift the index that a drag refers to.
    camera->DraggedRegion = {CameraMovement::RegionDrag::Part::Region, 0};

    camera->RemoveRegion(c.removed);

    EXPECT_EQ(camera->CurrentRegion, c.expected);
    // An index past the end removes nothing and leaves the drag alone.
    const bool removedOne = c.removed < c.regions;
    EXPECT_EQ(camera->DraggedRegion.part == CameraMovement::RegionDrag::Part::None, removedOne);
    // kNoRegion is a marker and not an index, so the bounds check applies only when a region is
    // still current.
    if (c.expected != CameraMovement::kNoRegion)
    {
        EXPECT_LT(static_cast<std::size_t>(c.expected), camera->Regions.size());
    }
}

// When the current region itself goes, the result is kNoRegion and not the neighbour that slides
// into its slot. The index 5 with only 2 regions checks that an index past the end changes
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegionRemoval,
    ::testing::Values(RegionRemovalCase{"BelowTheCurrent", 3, 2, 0, 1},
                      RegionRemovalCase{"AboveTheCurrent", 3, 0, 2, 0},
                      RegionRemovalCase{"TheCurrentItself", 3, 1, 1, CameraMovement::kNoRegion},
                      RegionRemovalCase{"TheLastOne", 1, 0, 0, CameraMovement::kNoRegion},
                      RegionRemovalCase{"WithNoneCurrent", 3, CameraMovement::kNoRegion, 1,
                                        CameraMovement::kNoRegion},
                      RegionRemovalCase{"OutOfRange", 2, 1, 5, 1}),
    [](const ::testing::TestParamInfo<RegionRemovalCase>& test)
    { return std::string(test.param.what); });

TEST_F(RegionPanel, RemoveButtonOfTheSelectedRegionRemovesIt)
{
    AddRegions(3);
    camera->CurrentRegion = 2;
    // The button acts on the selected region, which is deliberately not the current one here.
    gSelectedRegion = 1;
    mOpen = {{"Regions"}};

    ASSERT_TRUE(Click(ItemId({"Regions"}, "Remove")));

    ASSERT_EQ(camera->Regions.size(), 2u);
    // The regions stood at x = 0, 20 and 40. With the middle one gone, the one at 40 moves from
    // index 2 to 1, and CurrentRegion follows it.
    ExpectNear(camera->Regions[1].Position, {40.0f, 0.0f});
    EXPECT_EQ(camera->CurrentRegion, 1);
}

TEST_F(RegionPanel, AddRegionAppendsWithoutMovingTheCurrentAndDropsTheDrag)
{
    AddRegions(2);
    camera->CurrentRegion = 1;
    camera->DraggedRegion = {CameraMovement::RegionDrag::Part::Region, 0};
    // The values are x, y, width and height. The range takes the same size as the region, 30 by
    // 12, as the checks below show.
    camera->NewRegion = {5.0f, 6.0f, 30.0f, 12.0f};
    mOpen = {{"Regions", "Add new Region"}};

    ASSERT_TRUE(Click(ItemId({"Regions", "Add new Region"}, "Add Region")));

    ASSERT_EQ(camera->Regions.size(), 3u);
    const CameraRegion& added = camera->Regions[2];
    ExpectNear(added.Position, {5.0f, 6.0f});
    ExpectNear(added.Size, {30.0f, 12.0f});
    ExpectNear(added.RangeSize, {30.0f, 12.0f});
    EXPECT_EQ(added.ViewHeight, 20.0f);
    // Appending shifts no index, so the current region keeps its number, but the drag is still
    // dropped.
    EXPECT_EQ(camera->CurrentRegion, 1);
    EXPECT_EQ(camera->DraggedRegion.part, CameraMovement::RegionDrag::Part::None);
}

TEST_F(RegionPanel, SpaceDragsARegionAndSelectsIt)
{
    AddRegions(2);
    // Half a unit off region 1's position in both axes, which is near enough to pick it. The
    // region then jumps to the mouse in the same frame instead of keeping that offset.
    MouseAt({20.5f, -0.5f});
    keys.Press(kSpace);
    Frame();
    EXPECT_EQ(gSelectedRegion, 1);
    ExpectNear(camera->Regions[1].Position, {20.5f, -0.5f});

    MouseAt({50.0f, 7.0f});
    Frame();
    ExpectNear(camera->Regions[1].Position, {50.0f, 7.0f});
    ExpectNear(camera->Regions[0].Position, {0.0f, 0.0f});
}

TEST_F(RegionPanel, LeftShiftDragsTheSelectedRegionsRange)
{
    AddRegions(2);
    // Left Shift works on the range of the selected region, so one has to be selected first,
    // whereas the space bar selects the region it picks.
    gSelectedRegion = 1;
    MouseAt({20.3f, 0.2f});
    keys.Press(kLeftShift);
    Frame();
    EXPECT_EQ(camera->DraggedRegion.part, CameraMovement::RegionDrag::Part::Range);
    // The range position is relative to its region, which sits at x = 20: a mouse at 20.3 gives
    // 0.3, and one at 25 gives 5. The region's own position must not move with it.
    ExpectNear(camera->Regions[1].RangePosition, {0.3f, 0.2f});

    MouseAt({25.0f, 3.0f});
    Frame();
    ExpectNear(camera->Regions[1].RangePosition, {5.0f, 3.0f});
    ExpectNear(camera->Regions[1].Position, {20.0f, 0.0f});
    ExpectNear(camera->Regions[0].RangePosition, {0.0f, 0.0f});
}

TEST_F(RegionPanel, KeysRestWhileATextFieldIsBeingEdited)
{
    AddRegions(2);
    gSelectedRegion = 1;
    // The offset of 0.2 is smaller than those that start a drag in the two tests above, so only
    // the typing keeps the keys from acting here.
    MouseAt({20.2f, 0.2f});
    keys.Press(kSpace);
    FrameWhileTyping();
    keys.Release(kSpace);
    keys.Press(kLeftShift);
    FrameWhileTyping();

    ExpectNear(camera->Regions[1].Position, {20.0f, 0.0f});
    ExpectNear(camera->Regions[1].RangePosition, {0.0f, 0.0f});
    EXPECT_EQ(camera->DraggedRegion.part, CameraMovement::RegionDrag::Part::None);
}

TEST_F(RegionPanel, ADragIntoNoFinitePlaceStoresNothing)
{
    AddRegions(1);
    MouseAt({0.0f, 0.0f});
    // The first frame picks up the region at a finite place, so the NaN that follows meets a drag
    // in progress.
    keys.Press(kSpace);
    Frame();
    MouseAt({std::numeric_limits<float>::quiet_NaN(), 0.0f});
    Frame();
    EXPECT_TRUE(std::isfinite(camera->Regions[0].Position.x));
}

// ---------------------------------------------------------------------------
// WallTrigger

class ArchetypePanel : public ScriptPanelsTest
{
protected:
    void SetUp() override
    {
        ScriptPanelsTest::SetUp();
        // The files hold only an empty JSON object because these tests use nothing but their
        // names. One name starts with a small letter so that the search can be checked for
        // ignoring case.
        for (const char* name : {"Fader.json", "PurpleDoor.json", "purple_2.json"})
            mScratch.Write(std::string("Data/Archtypes/") + name, "{}");
        trigger = Attach<WallTrigger>("WallTrigger");
        ASSERT_NE(trigger, nullptr);
    }

    static void Search(const char* text)
    {
        std::strncpy(ArchetypeFilter.InputBuf, text, sizeof(ArchetypeFilter.InputBuf) - 1);
        // The filter matches against terms parsed from InputBuf and not against the buffer itself,
        // so a changed text counts only after Build.
        ArchetypeFilter.Build();
    }

    WallTrigger* trigger = nullptr;
};

TEST_F(ArchetypePanel, TheSearchListsOnlyMatchingArchetypes)
{
    Search("");
    EXPECT_EQ(ArchetypeChoices(), (std::vector<std::string>{"Data/Archtypes/Fader.json",
                                                            "Data/Archtypes/PurpleDoor.json",
                                                            "Data/Archtypes/purple_2.json"}));
    Search("Purple");
    EXPECT_EQ(ArchetypeChoices(), (std::vector<std::string>{"Data/Archtypes/PurpleDoor.json",
                                                            "Data/Archtypes/purple_2.json"}));
    Search("-Purple");
    EXPECT_EQ(ArchetypeChoices(), (std::vector<std::string>{"Data/Archtypes/Fader.json"}));
}

TEST_F(ArchetypePanel, ChoosingAnEntrySetsTheFileNameAndEmptiesTheSearch)
{
    mOpen = {{"WallTrigger"}};
    ASSERT_TRUE(Click(ItemId({"WallTrigger"}, "Archtype")));
    Search("door");
    // ImGui draws a combo's list in a popup window of its own, numbered by its depth, so the
    // entries are looked up in this window and not in the object window.
    static constexpr const char* popup = "##Combo_00";
    // An entry's id is made from two levels below the popup: the archetype's full path and then
    // the fixed label "button". The path is what tells the entries apart.
    const auto button = [](const std::string& path)
    { return ChildItemId(ChildItemId(ImHashStr(popup), path), "button"); };
    EXPECT_FALSE(Locate(button("Data/Archtypes/Fader.json"), popup, false).has_value());
    ASSERT_TRUE(Click(button("Data/Archtypes/PurpleDoor.json"), popup));

    // The entry is listed by its full path, but the script stores only the file name without the
    // folder.
    EXPECT_EQ(trigger->Archtype, "PurpleDoor.json");
    EXPECT_STREQ(ArchetypeFilter.InputBuf, "");
}

// ---------------------------------------------------------------------------
// EnemyBehavior

TEST_F(ScriptPanelsTest, EnemyPanelLooksAtTheMouseAndFixesTheConeRange)
{
    auto* path = Attach<Path2D>("Path2D");
    auto* skeleton = static_cast<SpineSkeletonComp*>(
        mObject->AddComponent(std::make_unique<SpineSkeletonComp>()));
    auto* enemy = Attach<EnemyBehavior>("EnemyBehavior");
    ASSERT_NE(enemy, nullptr);
    enemy->Path = path;
    // A cone range of 0 is what the panel has to replace. One frame sets it to 10 and derives the
    // height from it: 2 * 10 * sin(0.2617995) is about 5.18.
    enemy->ConeRange = 0.0f;
    skeleton->mFlip = 1;
    Place(mObject, {0.0f, 0.0f});

    MouseAt({5.0f, 0.0f});
    Frame();
    EXPECT_EQ(enemy->ConeRange, 10.0f);
    EXPECT_NEAR(enemy->ConeHeight, 2.0f * 10.0f * std::sin(0.2617995f), 1e-3f);
    EXPECT_TRUE(enemy->CanSee());
    // No frame is drawn after this move, so CanSee has to work from the mouse's present place. The
    // distance of 5 is within the range on both sides; only the side changes, and with mFlip at 1
    // the enemy sees to the right.
    MouseAt({-5.0f, 0.0f});
    EXPECT_FALSE(enemy->CanSee());
}

// ---------------------------------------------------------------------------
// Lights, switches and noise

TEST_F(ScriptPanelsTest, LightRadiusScalesTheObjectToTwiceIt)
{
    auto* light = Attach<LightScript>("LightScript");
    ASSERT_NE(light, nullptr);
    light->Radius = 3.0f;
    // Drawing the panel is enough to apply the radius, with no click needed: a radius of 3 gives a
    // scale of 6 on both axes.
    Frame();
    EXPECT_EQ(mObject->mTransform->mLocal.scaleX, 6.0f);
    EXPECT_EQ(mObject->mTransform->mLocal.scaleY, 6.0f);
}

TEST_F(ScriptPanelsTest, TargetBoxAddsOneTargetTagAndTakesOneAway)
{
    auto* lightSwitch = Attach<LightSwitch>("LightSwitch");
    ASSERT_NE(lightSwitch, nullptr);
    ASSERT_TRUE(Click(ItemId({}, "Target?")));
    EXPECT_TRUE(lightSwitch->IsTarget);
    // One more frame with the box ticked must not add a second tag, although the panel runs again
    // in each frame.
    Frame();
    EXPECT_EQ(TagCount(*mObject, "Target"), 1);

    // A foreign tag is added so that the second click is seen to take away only "Target" and not
    // the whole list.
    mObject->mTags.push_back("Other");
    ASSERT_TRUE(Click(ItemId({}, "Target?")));
    EXPECT_FALSE(lightSwitch->IsTarget);
    EXPECT_EQ(TagCount(*mObject, "Target"), 0);
    EXPECT_EQ(TagCount(*mObject, "Other"), 1);
}

TEST_F(ScriptPanelsTest, NoisePanelHidesTheSkeletonAndSizesItByTheRadius)
{
    auto* skeleton = static_cast<SpineSkeletonComp*>(
        mObject->AddComponent(std::make_unique<SpineSkeletonComp>()));
    auto* noise = Attach<GameplaySound>("GameplaySound");
    ASSERT_NE(noise, nullptr);
    // The radius differs from both object scales, so a skeleton scale of 4 can only come from the
    // radius. The two object scales differ from each other too, so the printed "2 3" also shows
    // their order.
    noise->Radius = 4.0f;
    mObject->mTransform->mLocal.scaleX = 2.0f;
    mObject->mTransform->mLocal.scaleY = 3.0f;

    std::string console;
    {
        StreamCapture capture(std::cout);
        Frame();
        // The text is copied out while the capture still exists, because the checks run after its
        // scope has ended.
        console = capture.Text();
    }
    EXPECT_FALSE(skeleton->mActive);
    EXPECT_EQ(skeleton->mScaleX, 4.0f);
    EXPECT_EQ(skeleton->mScaleY, 4.0f);
    EXPECT_NE(console.find("2 3\n"), std::string::npos) << console;
}

TEST_F(ScriptPanelsTest, ActivateTestChangesNothing)
{
    auto* noise = Attach<GameplaySound>("GameplaySound");
    ASSERT_NE(noise, nullptr);
    // Keeps what the panel prints while it is drawn out of the test's own output.
    StreamCapture capture(std::cout);
    ASSERT_TRUE(Click(ItemId({}, "Activate test")));
    EXPECT_FALSE(noise->Activated);
    Frame();
    EXPECT_FALSE(noise->Activated);
}

TEST_F(ScriptPanelsTest, MoveDirButtonsChooseTheAxis)
{
    auto* mover = Attach<ChangeDirMove>("ChangeDirMove");
    ASSERT_NE(mover, nullptr);
    mOpen = {{"Move Dir"}};
    // Both buttons are clicked in turn, so whichever direction a new script starts with, at least
    // one click has to change the value.
    ASSERT_TRUE(Click(ItemId({"Move Dir"}, "Horizontal")));
    EXPECT_EQ(mover->Dir, 1);
    ASSERT_TRUE(Click(ItemId({"Move Dir"}, "Vertical")));
    EXPECT_EQ(mover->Dir, 0);
}
} // namespace
