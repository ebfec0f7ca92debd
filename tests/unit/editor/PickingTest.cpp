// Picking in the level view: the point picker with its list of overlapping
// hits, the rectangle selection into a group object, and tile painting. The
// view is a camera of 32 x 18 units at the origin over a 1920 x 1080 window,
// so a world unit is 60 pixels.
#include "editor/Picking.h"

#include "core/InputManager.h"
#include "core/TransformComp.h"
#include "core/ZObjectManager.h"
#include "editor/Editor.h"
#include "editor/ImGuiGlue.h"
#include "editor/ObjectList.h"
#include "editor/Tilemap.h"
#include "gizmo/Gizmo.h"
#include "graphics/Camera.h"
#include "graphics/DebugLineBuffer.h"
#include "graphics/SpineSkeletonComp.h"
#include "support/AttachUninitialised.h"
#include "support/ImGuiHarness.h"
#include "support/ImGuiItemFinder.h"
#include "support/TestKeyboard.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
// C reaches the code through the GUI's KeysDown table, indexed by this number, while Alt is
// pressed through TestKeyboard, so the Alt+C test has to feed both.
constexpr int kScancodeC = 6;
constexpr int kScancodeLeftAlt = 226;
// Follows from 1920 / 32 and 1080 / 18. It has to change together with mViewRect in SetUp or the
// window size passed to MouseToWorld.
constexpr float kPixelsPerUnit = 60.0f;

// Places `object` at the local position (x, y) with scale (w, h).
void Place(ZGameObject* object, float x, float y, float w = 1.0f, float h = 1.0f)
{
    // Writes the local transform only. World values stay stale until the tree is updated, so tests
    // call UpdateWorld after placing and before picking.
    Transform& local = object->mTransform->mLocal;
    local.positionX = x;
    local.positionY = y;
    local.scaleX = w;
    local.scaleY = h;
}

Vec2 WorldOf(const ZGameObject* object)
{
    const Transform& world = object->mTransform->mWorld;
    return {world.positionX, world.positionY};
}

Vec2 LocalOf(const ZGameObject* object)
{
    const Transform& local = object->mTransform->mLocal;
    return {local.positionX, local.positionY};
}

// Fixture for tests that build a small level, call UpdateWorld, then drive the pickers one GUI
// frame at a time through ClickFrame or BoxFrame. The editor and the input manager are singletons
// shared by the tests, so their picking state is reset on both sides of each test.
class PickingTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        ResetPicking();
        mSpace = NewSpace("Level");
        // The camera holder is an ordinary child of the space, so child counts in the tests
        // include it, and it sits inside rectangles that cover the origin.
        mCameraHolder = ChildOf(mSpace, "Camera");
        mCamera = static_cast<Camera*>(mCameraHolder->AddComponent(std::make_unique<Camera>()));
        mCamera->mViewRect = {32.0f, 18.0f};
        editor.mCurrentSpace = mSpace;
        // Pins the window size used for the conversion, so the mouse's world point depends on the
        // input manager's pixels and the camera, not on a real window.
        SetMouseWorldSource([](const Camera* camera)
                            { return MouseToWorld(camera, input, 1920, 1080); });
        // The GUI's first frame focuses its hidden fallback window; a running
        // program is past it.
        gui.Frame([] {});
    }
    // ResetPicking runs after the base teardown so that the editor singleton carries no pointer to
    // this test's objects into the next test.
    void TearDown() override
    {
        gui.Frame([] { gizmo::BeginFrame(); }); // forgets a hover a test left
        SetMouseWorldSource(nullptr);
        WorldFixture::TearDown();
        ResetPicking();
        ClearDebugLines();
    }

    static void ResetPicking()
    {
        editor.mSelected = nullptr;
        editor.mCurrentSpace = nullptr;
        editor.mGroup = nullptr;
        editor.mTileMode = false;
        editor.mShowSelectedList = false;
        editor.mDragSelecting = false;
        editor.mNameCounter = 0;
        SelectedObjects.clear();
        // Clears what the pickers remember between frames, such as the start point of a rectangle,
        // which outlives a button release.
        ResetPickers();
        input.mLeftDown = false;
        input.mRightDown = false;
        // Matches the button being up. Buttons turns this flag off on a press and on again on a
        // release.
        input.mLeftReleased = true;
        input.mMouseX = 0;
        input.mMouseY = 0;
    }

    // The translate handles of `matrix` drawn with an identity view and
    // projection: centred in the window.
    static void GizmoHandles(float* matrix)
    {
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        gizmo::SetRect(0.0f, 0.0f, 1920.0f, 1080.0f);
        gizmo::Manipulate(identity, identity, gizmo::TRANSLATE, gizmo::WORLD, matrix);
    }

    // The mouse over the world point `at`, for the input manager and the GUI.
    void MouseAt(Vec2 at)
    {
        // World y grows upward and pixel y downward, hence the minus. For (5.25, 2): x = 960 + 315
        // = 1275 and y = 540 - 120 = 420.
        const float x = 960.0f + at.x * kPixelsPerUnit;
        const float y = 540.0f - at.y * kPixelsPerUnit;
        // Rounds instead of casting: a product such as 2.7 * 60 may land just under a whole pixel
        // in float, and truncation would then move the mouse one pixel.
        input.mMouseX = static_cast<int>(std::lround(x));
        input.mMouseY = static_cast<int>(std::lround(y));
        gui.SetMouse(x, y);
    }
    static void Buttons(bool left, bool right)
    {
        // The released flag changes only when the button changes state, so repeating a held or an
        // idle button in later frames leaves it alone. This sets the input manager's buttons, not
        // the GUI's.
        if (left && !input.mLeftDown)
            input.mLeftReleased = false;
        if (!left && input.mLeftDown)
            input.mLeftReleased = true;
        input.mLeftDown = left;
        input.mRightDown = right;
    }

    // One frame of the point picker with the mouse at `at`.
    void ClickFrame(Vec2 at, bool left, bool right = false)
    {
        // Position and buttons have to be in place before the frame starts, because ClickSelect
        // reads them while the frame runs.
        MouseAt(at);
        Buttons(left, right);
        gui.Frame([] { editor.ClickSelect(); });
    }
    // One frame of the rectangle selection (Ctrl held) with the mouse at `at`.
    void BoxFrame(Vec2 at, bool left, bool right = false)
    {
        MouseAt(at);
        Buttons(left, right);
        // BoxSelect is called directly, so the caller's Ctrl test is not exercised and no key is
        // set here.
        gui.Frame([] { editor.BoxSelect(); });
    }
    // A Ctrl drag from `from` to `to` and its release, as the frames come.
    void CtrlDrag(Vec2 from, Vec2 to)
    {
        // Four frames, one per stage: the press sets the start point, the first move makes the
        // group, the next frame collects the objects under the rectangle, and the release moves
        // them into the group.
        BoxFrame(from, true);
        BoxFrame(to, true);
        BoxFrame(to, true);
        BoxFrame(to, false);
    }

    ZGameObject* Sprite(const std::string& name, float x, float y, float w = 1.0f, float h = 1.0f)
    {
        // No component is added here: the box that gets hit comes from the transform, centred on
        // the position and as large as the scale.
        ZGameObject* object = ChildOf(mSpace, name);
        Place(object, x, y, w, h);
        return object;
    }
    void UpdateWorld() { mSpace->UpdateTransformTree(); }

    static inline Editor& editor = *Editor::GetInstance();
    static inline InputManager& input = *InputManager::GetInstance();
    ImGuiHarness gui;
    Space* mSpace = nullptr;
    ZGameObject* mCameraHolder = nullptr;
    Camera* mCamera = nullptr;
};

// --- point picking ------------------------------------------------------------

TEST_F(PickingTest, OverlappingSpritesLeftPicksTheEarlierRightListsBothAtTheMouse)
{
    // The boxes span x from 4 to 6 and from 4.5 to 6.5, both with y from 1 to 3, so a click at
    // (5.25, 2) lies in both. The hits come in the order the objects were added.
    ZGameObject* first = Sprite("First", 5.0f, 2.0f, 2.0f, 2.0f);
    ZGameObject* second = Sprite("Second", 5.5f, 2.0f, 2.0f, 2.0f);
    Sprite("Elsewhere", -6.0f, -3.0f);
    UpdateWorld();

    ClickFrame({5.25f, 2.0f}, true);
    EXPECT_EQ(editor.mSelected, first);
    EXPECT_EQ(SelectedObjects, (std::vector<ZGameObject*>{first, second}));
    EXPECT_FALSE(editor.mShowSelectedList);

    ClickFrame({5.25f, 2.0f}, false, true);
    EXPECT_EQ(editor.mSelected, first);
    EXPECT_TRUE(editor.mShowSelectedList);
    EXPECT_EQ(NamesOf(SelectedObjects), (std::vector<std::string>{"First", "Second"}));
    // The list opens at the mouse in window pixels, not world units: (1275, 420).
    EXPECT_FLOAT_EQ(SelectedListPosition().x, 960.0f + 5.25f * kPixelsPerUnit);
    EXPECT_FLOAT_EQ(SelectedListPosition().y, 540.0f - 2.0f * kPixelsPerUnit);

    // A later pick of one object closes the list.
    ClickFrame({-6.0f, -3.0f}, true);
    EXPECT_EQ(NamesOf(SelectedObjects), (std::vector<std::string>{"Elsewhere"}));
    EXPECT_FALSE(editor.mShowSelectedList);
}

TEST_F(PickingTest, ParentsComeBeforeChildrenAndBoxesUseWorldScale)
{
    ZGameObject* parent = Sprite("Parent", 4.0f, 4.0f, 4.0f, 4.0f);
    ZGameObject* child = ChildOf(parent, "Child");
    Place(child, 1.0f, 0.0f, 2.0f, 2.0f);
    UpdateWorld();
    // The world x is 4 + 1, not 4 + 4 * 1: the parent's scale does not stretch the child's offset.
    ASSERT_FLOAT_EQ(WorldOf(child).x, 5.0f);

    ClickFrame({5.5f, 4.5f}, true);
    EXPECT_EQ(SelectedObjects, (std::vector<ZGameObject*>{parent, child}));
    EXPECT_EQ(editor.mSelected, parent);
}

TEST_F(PickingTest, AClickOnEmptySpaceDeselects)
{
    ZGameObject* sprite = Sprite("Sprite", 5.0f, 2.0f);
    UpdateWorld();
    // Selected beforehand, so that the null afterwards shows that the click cleared it.
    editor.mSelected = sprite;

    ClickFrame({-7.0f, 6.0f}, true);
    EXPECT_TRUE(SelectedObjects.empty());
    EXPECT_EQ(editor.mSelected, nullptr);
}

TEST_F(PickingTest, NothingHappensWithoutAButtonOrOverAGuiWindow)
{
    ZGameObject* sprite = Sprite("Sprite", 5.0f, 2.0f);
    ZGameObject* other = Sprite("Other", -5.0f, 2.0f);
    UpdateWorld();
    editor.mSelected = other;

    ClickFrame({5.0f, 2.0f}, false);
    EXPECT_EQ(editor.mSelected, other);

    // A window under the mouse owns it: the click goes to the window.
    const auto window = []
    {
        // Covers pixels 1100 to 1500 across and 300 to 600 down.
        ImGui::SetNextWindowPos(ImVec2(1100.0f, 300.0f));
        ImGui::SetNextWindowSize(ImVec2(400.0f, 300.0f));
        ImGui::Begin("Panel");
        ImGui::End();
    };
    MouseAt({5.0f, 2.0f}); // pixel (1260, 420), inside the window
    // ImGui finds the hovered window from the windows of the frame before, so the panel has to be
    // drawn once before the frame with the click.
    gui.Frame(window);
    Buttons(true, false);
    gui.Frame(
        [&]
        {
            editor.ClickSelect();
            window();
        });
    EXPECT_TRUE(GuiBusy());
    EXPECT_EQ(editor.mSelected, other);

    // Without the window the same click picks.
    gui.Frame([] {});
    ClickFrame({5.0f, 2.0f}, true);
    EXPECT_EQ(editor.mSelected, sprite);
}

TEST_F(PickingTest, AClickOnTheGizmosHandleKeepsTheSelection)
{
    ZGameObject* sprite = Sprite("Sprite", 0.0f, 0.0f);
    UpdateWorld();
    editor.mSelected = sprite;
    // The gizmo over the middle of the window, where the sprite sits.
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const auto handles = [&] { GizmoHandles(matrix); };
    MouseAt({0.0f, 0.0f});
    // Draws the handles once with the button up, so that the hover is known before the press.
    gui.Frame(handles);
    ASSERT_TRUE(gizmo::IsOver());

    Buttons(true, false);
    gui.Frame(
        [&]
        {
            handles();
            editor.ClickSelect();
        });
    EXPECT_EQ(editor.mSelected, sprite);
}

// The editor's frame runs the pickers before the panel that draws the
// handles, so the pickers must see the handles of the frame before.
TEST_F(PickingTest, APressOnAnArrowBeyondTheObjectKeepsItSelected)
{
    ZGameObject* sprite = ChildOf(mSpace, "Sprite");
    Place(sprite, 0.0f, 0.0f);
    UpdateWorld();
    editor.mSelected = sprite;
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const auto handles = [&] { GizmoHandles(matrix); };
    // 90 pixels right of the centre: on the x arrow, a unit beyond the box.
    MouseAt({1.5f, 0.0f});
    gui.Frame(
        [&]
        {
            editor.ClickSelect();
            handles();
        });
    Buttons(true, false);
    // Buttons tells only the input manager about the press. The GUI's own button is set here too,
    // so that the handle can be grabbed in the same frame.
    gui.IO().MouseDown[0] = true;
    gui.Frame(
        [&]
        {
            editor.ClickSelect();
            handles();
        });
    // The box ends at x = 0.5 and the mouse is at 1.5, so a press that reached the picker would
    // count as a click on empty space and clear the selection.
    EXPECT_EQ(editor.mSelected, sprite);
    EXPECT_TRUE(gizmo::IsUsing());
}

TEST_F(PickingTest, AltCSelectsTheCameraHolderUnlessATextFieldIsEdited)
{
    TestKeyboard keyboard;
    keyboard.Press(kScancodeLeftAlt);
    ImGuiIO& io = gui.IO();

    io.KeysDown[kScancodeC] = true;
    gui.Frame([] { editor.ClickSelect(); });
    EXPECT_EQ(editor.mSelected, mCameraHolder);
    // C goes up for one empty frame, so that setting it again further down is a new press for the
    // GUI and not a key still held.
    io.KeysDown[kScancodeC] = false;
    gui.Frame([] {});

    // The same keys while typing into a field select nothing.
    editor.mSelected = nullptr;
    char text[16] = "";
    const auto field = [&]
    {
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(ImVec2(400.0f, 200.0f));
        ImGui::Begin("Typing");
        ImGui::InputText("Name", text, sizeof(text));
        ImGui::End();
    };
    gui.Frame(field);
    ImGuiItemFinder find(gui, field);
    const auto at = find.InWindow(WindowItemId("Typing", "Name"), "Typing");
    ASSERT_TRUE(at.has_value());
    gui.SetMouse(at->x, at->y, true); // a click into the field starts the editing
    gui.Frame(field);
    gui.SetMouse(at->x, at->y, false);
    gui.Frame(field);
    io.KeysDown[kScancodeC] = true;
    gui.Frame(
        [&]
        {
            field();
            // A failed ASSERT inside the lambda leaves the lambda only. The null check below would
            // still run, but the test is already marked as failed.
            ASSERT_TRUE(TextFieldBeingEdited());
            editor.ClickSelect();
        });
    EXPECT_EQ(editor.mSelected, nullptr);
    io.KeysDown[kScancodeC] = false;
}

// --- rectangle selection --------------------------------------------------------

TEST_F(PickingTest, ACtrlDragOfThreeUnitsOrLessMakesNoGroup)
{
    Sprite("Inside", 6.0f, 5.0f);
    UpdateWorld();
    // From (5, 5) these move by (3, 2), (-3, -3) and (3, 0). The second is about 4.24 units long
    // in a straight line, so the limit applies to each axis by itself, and exactly 3 is not
    // enough.
    for (const Vec2 to : {Vec2{8.0f, 7.0f}, Vec2{2.0f, 2.0f}, Vec2{8.0f, 5.0f}})
    {
        SCOPED_TRACE(std::to_string(to.x) + ", " + std::to_string(to.y));
        CtrlDrag({5.0f, 5.0f}, to);
        EXPECT_EQ(editor.mGroup, nullptr);
        EXPECT_FALSE(editor.mDragSelecting);
        // The camera holder and "Inside": no group object was added.
        EXPECT_EQ(mSpace->mChildren.size(), 2u);
        // Forgets the start point, so that the next drag in the loop is measured from its own
        // press.
        ResetPickers();
    }
}

TEST_F(PickingTest, ALongerDragGroupsTheObjectsInsideButNotCamerasOrSkeletons)
{
    ZGameObject* a = Sprite("A", 2.0f, 2.0f);
    ZGameObject* b = Sprite("B", 4.0f, 3.0f, 2.0f, 2.0f);
    // Lies inside the rectangle like A and B, so it is the attached component that keeps it out of
    // the group, not its place.
    ZGameObject* skeleton = Sprite("Skeleton", 3.0f, 1.0f);
    AttachUninitialised<SpineSkeletonComp>(skeleton);
    ZGameObject* outside = Sprite("Outside", 10.0f, 8.0f);
    UpdateWorld();

    BoxFrame({-1.0f, -1.0f}, true);
    EXPECT_EQ(editor.mGroup, nullptr);
    BoxFrame({6.0f, 5.0f}, true); // the drag starts: the group is made
    ASSERT_NE(editor.mGroup, nullptr);
    ZGameObject* group = editor.mGroup;
    // rfind with position 0 tests for a prefix; the rest of the name is left open.
    EXPECT_EQ(group->mName.rfind("VizaziDaded", 0), 0u) << group->mName;
    EXPECT_EQ(group->mParent, mSpace);
    EXPECT_EQ(group->mSpace, mSpace);
    EXPECT_EQ(editor.mNameCounter, 1);

    // Drops the lines of earlier frames so that the count below covers a single frame.
    ClearDebugLines();
    BoxFrame({6.0f, 5.0f}, true); // the rectangle is drawn and collected
    EXPECT_EQ(editor.mSelected, group);
    EXPECT_EQ(SelectedObjects, (std::vector<ZGameObject*>{a, b}));
    // The group sits at the centre of the rectangle, (-1 + 6) / 2 = 2.5 and (-1 + 5) / 2 = 2, not
    // at the mean of A and B, which would be (3, 2.5).
    EXPECT_FLOAT_EQ(WorldOf(group).x, 2.5f);
    EXPECT_FLOAT_EQ(WorldOf(group).y, 2.0f);
    // The orange rectangle, then white boxes of A, B and the skeleton.
    const DebugLineBuffer& lines = DebugLinesOf(mSpace);
    // Two vertices per line, four lines per box, four boxes: 32. The skeleton gets a box although
    // it is not collected.
    ASSERT_EQ(lines.mCount, 2u * 4u * 4u);
    EXPECT_FLOAT_EQ(lines.mVertices[0].color.y, 0.64f);
    // The first box takes vertices 0 to 7, so 8 is the first vertex of the second box.
    EXPECT_FLOAT_EQ(lines.mVertices[8].color.y, 1.0f);

    BoxFrame({6.0f, 5.0f}, false); // release: the objects join the group
    EXPECT_EQ(group->mChildren, (std::vector<ZGameObject*>{a, b}));
    EXPECT_EQ(skeleton->mParent, mSpace);
    EXPECT_EQ(outside->mParent, mSpace);
    EXPECT_EQ(mCameraHolder->mParent, mSpace);
    // Recomputes the world values from the new parent. They stay the same only if joining rewrote
    // the local ones: A at (2, 2) is (-0.5, 0) as seen from the group at (2.5, 2).
    UpdateWorld();
    EXPECT_FLOAT_EQ(WorldOf(a).x, 2.0f);
    EXPECT_FLOAT_EQ(WorldOf(a).y, 2.0f);
    EXPECT_FLOAT_EQ(WorldOf(b).x, 4.0f);
    EXPECT_FLOAT_EQ(WorldOf(b).y, 3.0f);

    ClearDebugLines();
    DrawGroupOutlines(editor);
    // Two boxes of eight vertices, for the two objects in the group.
    EXPECT_EQ(DebugLinesOf(mSpace).mCount, 2u * 4u * 2u);
}

TEST_F(PickingTest, CtrlRightClickPutsTheGroupBackAtTheSameWorldPlaces)
{
    // An uneven scale here and a rotation on B, so that the round trip through the group has to
    // preserve more than positions.
    ZGameObject* a = Sprite("A", 2.0f, 2.0f, 0.5f, 3.0f);
    ZGameObject* b = Sprite("B", 4.0f, 3.0f);
    b->mTransform->mLocal.rotation = 0.5f;
    UpdateWorld();
    CtrlDrag({-1.0f, -1.0f}, {6.0f, 5.0f});
    ZGameObject* group = editor.mGroup;
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->mChildren.size(), 2u);
    // The release changed parents and local transforms, so the world values are brought up to date
    // before the group is taken apart.
    UpdateWorld();

    BoxFrame({6.0f, 5.0f}, false, true);
    EXPECT_EQ(editor.mGroup, nullptr);
    EXPECT_EQ(editor.mSelected, nullptr);
    EXPECT_FALSE(input.mRightDown); // the press is used up
    // The group is dead and detached but not yet freed, which is why it can still be read here.
    // The pointer must not be used after FlushDeletions below.
    EXPECT_FALSE(group->mAlive);
    EXPECT_EQ(group->mParent, nullptr);
    EXPECT_EQ(std::count(mSpace->mChildren.begin(), mSpace->mChildren.end(), group), 0);
    EXPECT_EQ(a->mParent, mSpace);
    EXPECT_EQ(b->mParent, mSpace);
    UpdateWorld();
    EXPECT_FLOAT_EQ(WorldOf(a).x, 2.0f);
    EXPECT_FLOAT_EQ(WorldOf(a).y, 2.0f);
    EXPECT_FLOAT_EQ(a->mTransform->mWorld.scaleY, 3.0f);
    EXPECT_FLOAT_EQ(WorldOf(b).x, 4.0f);
    EXPECT_FLOAT_EQ(WorldOf(b).y, 3.0f);
    EXPECT_FLOAT_EQ(b->mTransform->mWorld.rotation, 0.5f);

    gObjectManager.FlushDeletions(); // the group goes with the frame's end
    // The camera holder, A and B.
    EXPECT_EQ(mSpace->mChildren.size(), 3u);
}

TEST_F(PickingTest, ACtrlClickThenADragFromASecondPointSelectsFromTheFirstPoint)
{
    ZGameObject* nearFirst = Sprite("NearFirst", -6.0f, -2.0f);
    ZGameObject* nearMouse = Sprite("NearMouse", 7.0f, 5.0f);
    UpdateWorld();

    // This press fixes the start point at (-8, -4). The release makes no group and does not forget
    // the point, so the drag below continues from it.
    BoxFrame({-8.0f, -4.0f}, true); // a click with no drag
    BoxFrame({-8.0f, -4.0f}, false);
    EXPECT_EQ(editor.mGroup, nullptr);

    CtrlDrag({6.0f, 4.0f}, {8.0f, 6.0f});
    ASSERT_NE(editor.mGroup, nullptr);
    EXPECT_EQ(editor.mGroup->mChildren, (std::vector<ZGameObject*>{nearFirst, nearMouse}));
    // The rectangle runs from (-8, -4) to (8, 6), so its centre is (0, 1). Measured from the
    // second press the centre would be (7, 5), and NearFirst would lie outside.
    EXPECT_FLOAT_EQ(WorldOf(editor.mGroup).x, 0.0f);
    EXPECT_FLOAT_EQ(WorldOf(editor.mGroup).y, 1.0f);
}

TEST_F(PickingTest, TheGroupUndoesItsParentsScaleExceptOnAZeroAxis)
{
    // The space itself is scaled by 0 in x and 2 in y. The group's y scale becomes 1 / 2 = 0.5,
    // while 0 has no inverse and x stays at 1.
    Place(mSpace, 0.0f, 0.0f, 0.0f, 2.0f);
    Sprite("A", 2.0f, 2.0f);
    UpdateWorld();
    // Separate frames instead of CtrlDrag, because the group is examined while the button is still
    // down.
    BoxFrame({-1.0f, -1.0f}, true);
    BoxFrame({6.0f, 5.0f}, true);
    BoxFrame({6.0f, 5.0f}, true);
    ASSERT_NE(editor.mGroup, nullptr);
    const Transform& local = editor.mGroup->mTransform->mLocal;
    EXPECT_FLOAT_EQ(local.scaleX, 1.0f);
    EXPECT_FLOAT_EQ(local.scaleY, 0.5f);
}

TEST_F(PickingTest, RectangleAndPointPickingWaitWhileTheOtherToolIsBusy)
{
    ZGameObject* sprite = Sprite("Sprite", 5.0f, 2.0f);
    UpdateWorld();

    editor.mTileMode = true;
    CtrlDrag({-1.0f, -1.0f}, {6.0f, 5.0f});
    EXPECT_EQ(editor.mGroup, nullptr);
    editor.mTileMode = false;

    editor.mShowSelectedList = true;
    CtrlDrag({-1.0f, -1.0f}, {6.0f, 5.0f});
    EXPECT_EQ(editor.mGroup, nullptr);
    editor.mShowSelectedList = false;

    // Lets the third drag start from its own press, whatever the two blocked ones left behind.
    ResetPickers();
    CtrlDrag({-1.0f, -1.0f}, {6.0f, 5.0f});
    ASSERT_NE(editor.mGroup, nullptr);
    // While a group exists, clicks do not pick.
    ClickFrame({-7.0f, 6.0f}, true);
    // The click was on empty space, which would have cleared the selection if the point picker had
    // run.
    EXPECT_EQ(editor.mSelected, editor.mGroup);
    EXPECT_EQ(sprite->mParent, editor.mGroup);
}

// --- tiles ------------------------------------------------------------------------

struct SnapCase
{
    // The expected result is the whole number of cells in value, truncated, times cell: -5 in
    // cells of 2 gives -2.5, then -2, then -4.
    float value;
    float cell;
    float expected;
};

TEST(SnapToCell, TruncatesTowardZeroAndStaysFinite)
{
    // As a float this rounds to 2147483648, the limit at which the cell count is held in the cases
    // below.
    constexpr float kIntMax = 2147483647.0f;
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // A cell of zero, NaN or infinity gives 0, as does a NaN value. Too many cells are clamped: 5
    // / 1e-30 is 5e30 cells, which becomes kIntMax cells of 1e-30. The last case is about 3 cells
    // whose product must not overflow past FLT_MAX.
    const SnapCase cases[] = {
        {-0.5f, 1.0f, 0.0f},
        {2.7f, 1.0f, 2.0f},
        {-1.5f, 1.0f, -1.0f},
        {5.0f, 2.0f, 4.0f},
        {-5.0f, 2.0f, -4.0f},
        {3.0f, 0.0f, 0.0f},
        {kNaN, 1.0f, 0.0f},
        {3.0f, kNaN, 0.0f},
        {3.0f, kInf, 0.0f},
        {1e30f, 1.0f, kIntMax},
        {-1e30f, 1.0f, -kIntMax},
        {kInf, 1.0f, kIntMax},
        {5.0f, 1e-30f, kIntMax * 1e-30f},
        {FLT_MAX, FLT_MAX / 3.0f, FLT_MAX},
    };
    for (const SnapCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.value) + " in cells of " + std::to_string(c.cell));
        const float snapped = SnapToCell(c.value, c.cell);
        // Needed beside the comparison: EXPECT_FLOAT_EQ allows 4 units in the last place, and
        // infinity is the next step after FLT_MAX, so an overflow would pass it.
        EXPECT_TRUE(std::isfinite(snapped));
        EXPECT_FLOAT_EQ(snapped, c.expected);
    }
}

// Adds a selected tilemap with cells of 1 x 1 and turns tile mode on, so that the same ClickFrame
// paints with the left button and erases with the right one.
class TilePaintingTest : public PickingTest
{
protected:
    void SetUp() override
    {
        PickingTest::SetUp();
        // Written before any click, since painting builds its tiles from the archetype named by
        // mArchtype.
        mScratch.Write("Data/Archtypes/Tile.json", kTileArchetype);
        mMap = Sprite("Map", 0.0f, 0.0f);
        mTilemap = static_cast<Tilemap*>(mMap->AddComponent(std::make_unique<Tilemap>()));
        mTilemap->mArchtype = "Tile.json";
        // Serves as the cell size when a mouse point is snapped.
        mTilemap->mOffset = {1.0f, 1.0f};
        UpdateWorld();
        editor.mSelected = mMap;
        editor.mTileMode = true;
    }

    // The Z-Order of 1.5 is the base that the layering checks below start from.
    static constexpr const char* kTileArchetype = R"({"..Main": {
        ".name": "Tile", "Position": {"x": 0, "y": 0}, "Scale": {"x": 1, "y": 1},
        "Orientation": 0, "Z-Order": 1.5, "comps": [], "children": null}})";

    ZGameObject* mMap = nullptr;
    Tilemap* mTilemap = nullptr;
};

TEST_F(TilePaintingTest, PaintingSnapsToTheCellsAndNamesAndLayersTheTiles)
{
    // Truncation puts -0.5 into cell 0, so this tile lands at (0, 2). The next two clicks both
    // give (2, 2), and the occupied cell gets no second tile.
    ClickFrame({-0.5f, 2.7f}, true);
    ClickFrame({2.7f, 2.7f}, true);
    ClickFrame({2.2f, 2.1f}, true); // the same cell again

    ASSERT_EQ(mMap->mChildren.size(), 2u);
    const ZGameObject* first = mMap->mChildren[0];
    const ZGameObject* second = mMap->mChildren[1];
    EXPECT_EQ(first->mName, "tile_2");
    EXPECT_EQ(second->mName, "tile_3");
    EXPECT_FLOAT_EQ(LocalOf(first).x, 0.0f);
    EXPECT_FLOAT_EQ(LocalOf(first).y, 2.0f);
    EXPECT_FLOAT_EQ(LocalOf(second).x, 2.0f);
    EXPECT_FLOAT_EQ(LocalOf(second).y, 2.0f);
    // The raise fits 0.01 per unit of x + y: (0 + 2) * 0.01 = 0.02 for this tile and (2 + 2) *
    // 0.01 = 0.04 for the next.
    EXPECT_FLOAT_EQ(first->mTransform->mLocal.zOrder, 1.52f);
    EXPECT_FLOAT_EQ(second->mTransform->mLocal.zOrder, 1.54f);
    // A loaded object's world Z-order starts at 0; the raise goes on both.
    EXPECT_FLOAT_EQ(first->mTransform->mWorld.zOrder, 0.02f);
    EXPECT_FLOAT_EQ(second->mTransform->mWorld.zOrder, 0.04f);
    EXPECT_EQ(first->mSpace, mSpace);
    EXPECT_EQ(editor.mSelected, mMap); // painting does not pick

    // Each tile left a creation record: undo takes the last one away.
    ASSERT_EQ(editor.mUndo.size(), 2u);
    ASSERT_TRUE(editor.UndoStep());
    // The undone tile is destroyed with a delay, so the deletions are flushed before the children
    // are counted.
    gObjectManager.FlushDeletions();
    ASSERT_EQ(mMap->mChildren.size(), 1u);
    EXPECT_EQ(mMap->mChildren[0]->mName, "tile_2");
}

TEST_F(TilePaintingTest, TilesAreSortedByZOrder)
{
    ClickFrame({3.5f, 3.5f}, true);
    ClickFrame({-2.5f, -1.5f}, true);
    ASSERT_EQ(mMap->mChildren.size(), 2u);
    // Painted second but listed first: the cell (-2, -1) gives 1.5 - 0.03 = 1.47, below the 1.56
    // of the tile at (3, 3).
    EXPECT_FLOAT_EQ(LocalOf(mMap->mChildren[0]).x, -2.0f);
    EXPECT_FLOAT_EQ(mMap->mChildren[0]->mTransform->mLocal.zOrder, 1.5f - 0.03f);
    EXPECT_FLOAT_EQ(LocalOf(mMap->mChildren[1]).x, 3.0f);
}

TEST_F(TilePaintingTest, TheRightButtonErasesTheTileOfTheCellOnly)
{
    ClickFrame({2.5f, 2.5f}, true);
    ClickFrame({4.5f, 2.5f}, true);
    ASSERT_EQ(mMap->mChildren.size(), 2u);
    // Painting has already left records, so erasing is measured against this count.
    const std::size_t records = editor.mUndo.size();

    ClickFrame({7.5f, 7.5f}, false, true); // no tile there
    EXPECT_EQ(mMap->mChildren.size(), 2u);
    EXPECT_EQ(editor.mUndo.size(), records);

    // Another point of the cell (2, 2): the erased tile is found by cell, not by the exact place
    // of the click.
    ClickFrame({2.9f, 2.1f}, false, true);
    ASSERT_EQ(mMap->mChildren.size(), 1u);
    EXPECT_FLOAT_EQ(LocalOf(mMap->mChildren[0]).x, 4.0f);
    EXPECT_EQ(editor.mUndo.size(), records + 1); // the destruction's record
    EXPECT_EQ(editor.mSelected, mMap);
}

TEST_F(TilePaintingTest, TheDefaultCellPaintsAtMostOneTileAtTheOrigin)
{
    // A cell of zero snaps every coordinate to 0, so all three clicks aim at (0, 0), and the later
    // two find it taken.
    mTilemap->mOffset = {0.0f, 0.0f};
    for (const Vec2 at : {Vec2{3.0f, 4.0f}, Vec2{-5.0f, 1.0f}, Vec2{0.2f, -6.0f}})
        ClickFrame(at, true);
    ASSERT_EQ(mMap->mChildren.size(), 1u);
    EXPECT_FLOAT_EQ(LocalOf(mMap->mChildren[0]).x, 0.0f);
    EXPECT_FLOAT_EQ(LocalOf(mMap->mChildren[0]).y, 0.0f);
}

TEST_F(TilePaintingTest, HugeAndUndefinedMousePointsPaintAtFiniteCells)
{
    Vec2 mouse{1e30f, -1e30f};
    // The source keeps a reference to the local variable, so the assignment below moves the mouse.
    // Nothing may ask for the mouse between the end of this body and the moment TearDown replaces
    // the source.
    SetMouseWorldSource([&mouse](const Camera*) { return mouse; });
    ClickFrame({}, true);
    mouse = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    // NaN in x snaps to 0 and infinity in y to the largest cell count, so this tile falls into
    // another cell than the first and the count reaches two.
    mTilemap->mOffset = {1e-30f, 1.0f};
    ClickFrame({}, true);

    ASSERT_EQ(mMap->mChildren.size(), 2u);
    for (const ZGameObject* tile : mMap->mChildren)
    {
        const Transform& local = tile->mTransform->mLocal;
        EXPECT_TRUE(std::isfinite(local.positionX));
        EXPECT_TRUE(std::isfinite(local.positionY));
        EXPECT_TRUE(std::isfinite(local.zOrder));
    }
}

TEST_F(TilePaintingTest, AnUnusableArchetypeNamePaintsNothingButErasingStillWorks)
{
    // A real archetype outside the folder, which a path would reach.
    mScratch.Write("Data/Levels/Tile.json", kTileArchetype);
    mScratch.Write("Data/Tile.json", kTileArchetype);
    for (const char* name : {"", "Missing.json", "../Levels/Tile.json", "../Tile.json",
                             "..\\Tile.json", "Levels/../Archtypes/Tile.json", ".", ".."})
    {
        SCOPED_TRACE(std::string("\"") + name + "\"");
        // Each pass first paints a tile with a usable name, so that the erasing below has
        // something to remove.
        mTilemap->mArchtype = "Tile.json";
        ClickFrame({2.5f, 2.5f}, true);
        ASSERT_EQ(mMap->mChildren.size(), 1u);

        mTilemap->mArchtype = name;
        // A free cell, so an unchanged count is due to the name and not to an occupied cell.
        ClickFrame({5.5f, 5.5f}, true);
        EXPECT_EQ(mMap->mChildren.size(), 1u);
        // The one top-level object is the space.
        EXPECT_EQ(gObjectManager.mObjects.size(), 1u); // nothing built at top level either

        ClickFrame({2.5f, 2.5f}, false, true);
        EXPECT_TRUE(mMap->mChildren.empty());
        // Clears away the erased tile before the next name is tried.
        gObjectManager.FlushDeletions();
    }
}

TEST_F(TilePaintingTest, TileModeWithoutATilemapNeitherPaintsNorPicks)
{
    ZGameObject* plain = Sprite("Plain", 5.0f, 5.0f);
    UpdateWorld();
    editor.mSelected = plain;
    // The map's own box lies under this point, so picking would have switched the selection to it.
    ClickFrame({0.0f, 0.0f}, true);
    EXPECT_EQ(editor.mSelected, plain);
    EXPECT_TRUE(plain->mChildren.empty());
    EXPECT_TRUE(mMap->mChildren.empty());

    // Outside tile mode a click with the tilemap selected picks instead.
    editor.mSelected = mMap;
    editor.mTileMode = false;
    ClickFrame({5.0f, 5.0f}, true);
    EXPECT_TRUE(mMap->mChildren.empty());
    EXPECT_EQ(editor.mSelected, plain);
}
} // namespace
