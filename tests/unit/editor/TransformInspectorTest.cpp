// The transform panel and gizmo over a level of one space with a default
// camera at the origin, on a 1920 x 1080 screen: 1.5 pixels per world unit,
// world (x, y) at pixel (960 + 1.5 x, 540 - 1.5 y). Also the TransformComp's
// own panel.
#include "editor/TransformInspector.h"

#include "core/TransformComp.h"
#include "graphics/Camera.h"
#include "graphics/DebugLineBuffer.h"
#include "physics/Collider.h"
#include "support/AttachUninitialised.h"
#include "support/ImGuiHarness.h"
#include "support/ImGuiItemFinder.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

namespace
{
constexpr float kPi = 3.1415927f;

ImVec2 PixelOf(float worldX, float worldY)
{
    return {960.0f + 1.5f * worldX, 540.0f - 1.5f * worldY};
}

void SetLocal(ZGameObject& object, float x, float y, float degrees, float sx, float sy)
{
    Transform& local = object.mTransform->mLocal;
    local.positionX = x;
    local.positionY = y;
    local.rotation = degrees * kPi / 180.0f;
    local.scaleX = sx;
    local.scaleY = sy;
}

class TransformInspector : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        TransformInspectorState() = {};
        mSpace = NewSpace("Level");
        ZGameObject* cameraObject = ChildOf(mSpace, "Camera");
        mCamera = static_cast<Camera*>(cameraObject->AddComponent(std::make_unique<Camera>()));
        mObject = ChildOf(mSpace, "Box");
        mSpace->UpdateTransformTree();
        ClearDebugLines();
    }
    void TearDown() override
    {
        mGui.SetMouse(0.0f, 0.0f, false);
        mGui.Frame([] {});
        TransformInspectorState() = {};
        ClearDebugLines();
        WorldFixture::TearDown();
    }

    // The "Game Object" window (kept in the top left corner) holding the
    // panel for `selected`; `before` draws first in the window.
    void DrawWindow(ZGameObject* selected, const std::function<void()>& before = {})
    {
        ImGui::SetNextWindowPos({0.0f, 0.0f});
        ImGui::SetNextWindowSize({420.0f, 300.0f});
        ImGui::Begin("Game Object");
        if (before)
            before();
        DrawTransformInspector(*mCamera, selected);
        ImGui::End();
    }
    void Frame(ZGameObject* selected, const std::function<void()>& before = {})
    {
        mGui.Frame([&] { DrawWindow(selected, before); });
        mSpace->UpdateTransformTree(); // as the engine's frame does
    }
    void FrameAt(ImVec2 mouse, bool down, ZGameObject* selected)
    {
        mGui.SetMouse(mouse.x, mouse.y, down);
        Frame(selected);
    }
    // Press at `from`, one held frame per point of `path`, then let go.
    void Drag(ZGameObject* selected, ImVec2 from, std::initializer_list<ImVec2> path)
    {
        FrameAt(from, false, selected);
        FrameAt(from, true, selected);
        ImVec2 last = from;
        for (ImVec2 point : path)
            FrameAt(last = point, true, selected);
        FrameAt(last, false, selected);
    }
    // A key pulse as the glue gives it: down for one frame.
    void PressKey(int scancode, ZGameObject* selected, const std::function<void()>& before = {})
    {
        mGui.IO().KeysDown[scancode] = true;
        Frame(selected, before);
        mGui.IO().KeysDown[scancode] = false;
        Frame(selected, before);
    }
    Transform& Local(ZGameObject* object) { return object->mTransform->mLocal; }
    Transform& World(ZGameObject* object) { return object->mTransform->mWorld; }
    std::size_t Records() const { return Editor::GetInstance()->mUndo.size(); }

    ImGuiHarness mGui;
    Space* mSpace = nullptr;
    Camera* mCamera = nullptr;
    ZGameObject* mObject = nullptr;
};

// --- a selected object that is not touched ------------------------------------------

struct IdleCase
{
    const char* what;
    float zOrder;
    float degrees;
    float scaleX;
    float scaleY;
    float parentScaleX;
    float parentScaleY;
    float parentDegrees;
};

class TransformInspectorIdle : public TransformInspector,
                               public ::testing::WithParamInterface<IdleCase>
{
};

TEST_P(TransformInspectorIdle, LeavesTheObjectBitForBitAndNoRecord)
{
    const IdleCase& c = GetParam();
    ZGameObject* parent = ChildOf(mSpace, "Parent");
    SetLocal(*parent, 30.0f, -20.0f, c.parentDegrees, c.parentScaleX, c.parentScaleY);
    ZGameObject* child = ChildOf(parent, "Child");
    SetLocal(*child, 12.3f, 4.56f, c.degrees, c.scaleX, c.scaleY);
    Local(child).zOrder = c.zOrder;
    mSpace->UpdateTransformTree();
    const Transform start = Local(child);

    mGui.SetMouse(1500.0f, 900.0f, false);
    for (int frame = 0; frame < 100; ++frame)
        for (gizmo::Operation operation : {gizmo::TRANSLATE, gizmo::ROTATE, gizmo::SCALE})
        {
            TransformInspectorState().operation = operation;
            Frame(child);
        }
    EXPECT_TRUE(SameTransform(Local(child), start)) << c.what;
    EXPECT_EQ(Records(), 0u) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Objects, TransformInspectorIdle,
    ::testing::Values(IdleCase{"plain", 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f},
                      IdleCase{"Z-order", 7.25f, 0.0f, 64.0f, 32.0f, 1.0f, 1.0f, 0.0f},
                      IdleCase{"past 180 degrees", -3.0f, 250.0f, 2.0f, 2.0f, 1.0f, 1.0f, 0.0f},
                      IdleCase{"many turns", 0.0f, -1000.0f, 1.0f, 3.0f, 1.0f, 1.0f, 40.0f},
                      IdleCase{"mirrored", 1.0f, 30.0f, -1.0f, 1.0f, 1.0f, 1.0f, 0.0f},
                      IdleCase{"scaled parent", 2.0f, 10.0f, 5.0f, 5.0f, 2.0f, 0.5f, 15.0f},
                      IdleCase{"zero parent scale", 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f},
                      IdleCase{"zero scale", 0.0f, 45.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f}));

TEST_F(TransformInspector, PressingAHandleWithoutMovingLeavesNoRecord)
{
    SetLocal(*mObject, 0.0f, 0.0f, 250.0f, 1.0f, 1.0f);
    mSpace->UpdateTransformTree();
    TransformInspectorState().operation = gizmo::ROTATE;
    const ImVec2 onRing{960.0f, 460.0f};
    FrameAt(onRing, false, mObject);
    for (int frame = 0; frame < 10; ++frame)
        FrameAt(onRing, true, mObject);
    FrameAt(onRing, false, mObject);
    EXPECT_EQ(Records(), 0u);
    EXPECT_EQ(Local(mObject).rotation, 250.0f * kPi / 180.0f);
}

TEST_F(TransformInspector, NoObjectOrNoTransformDoesNothing)
{
    Frame(nullptr);
    EXPECT_EQ(Records(), 0u);
    EXPECT_EQ(DebugLinesOf(mSpace).mCount, 0u);
}

// --- dragging ---------------------------------------------------------------------------

TEST_F(TransformInspector, DraggingTheXArrowMovesInWorldUnitsOneRecordPerFrame)
{
    Drag(mObject, {1030.0f, 540.0f}, {{1060.0f, 540.0f}, {1090.0f, 545.0f}});
    EXPECT_FLOAT_EQ(Local(mObject).positionX, 40.0f); // 60 px
    EXPECT_EQ(Local(mObject).positionY, 0.0f);
    ASSERT_EQ(Records(), 2u);

    ASSERT_TRUE(Editor::GetInstance()->UndoStep());
    EXPECT_FLOAT_EQ(Local(mObject).positionX, 20.0f);
    ASSERT_TRUE(Editor::GetInstance()->UndoStep());
    EXPECT_EQ(Local(mObject).positionX, 0.0f);
}

TEST_F(TransformInspector, RotatingByAQuarterTurnStoresHalfPi)
{
    TransformInspectorState().operation = gizmo::ROTATE;
    Drag(mObject, {1040.0f, 540.0f}, {{1017.0f, 483.0f}, {960.0f, 460.0f}});
    EXPECT_NEAR(Local(mObject).rotation, 1.5708f, 1e-4f);
    EXPECT_EQ(Local(mObject).positionX, 0.0f);
    EXPECT_FLOAT_EQ(Local(mObject).scaleX, 1.0f);
}

TEST_F(TransformInspector, RotatingAMirroredObjectPastAHalfTurnKeepsItsSigns)
{
    SetLocal(*mObject, 0.0f, 0.0f, 170.0f, -2.0f, 1.0f);
    mSpace->UpdateTransformTree();
    TransformInspectorState().operation = gizmo::ROTATE;
    // From 170 degrees less a little to 190 and a little more (the mouse
    // lies on whole pixels).
    const float turned = 2.0f * std::atan(14.0f / 80.0f);
    Drag(mObject, {880.0f, 526.0f}, {{880.0f, 554.0f}});
    EXPECT_NEAR(Local(mObject).rotation, 170.0f * kPi / 180.0f + turned, 1e-4f); // not wrapped
    EXPECT_FLOAT_EQ(Local(mObject).scaleX, -2.0f);
    EXPECT_FLOAT_EQ(Local(mObject).scaleY, 1.0f);
}

TEST_F(TransformInspector, ScalingACameraObjectEditsItsView)
{
    ZGameObject* cameraObject = mCamera->mOwner;
    TransformInspectorState().operation = gizmo::SCALE;
    Drag(cameraObject, {1040.0f, 540.0f}, {{1090.0f, 540.0f}});
    EXPECT_FLOAT_EQ(mCamera->mViewRect.x, 1920.0f); // half as large again
    EXPECT_FLOAT_EQ(mCamera->mViewRect.y, 720.0f);
    EXPECT_EQ(Local(cameraObject).scaleX, 0.01f);
    EXPECT_EQ(Local(cameraObject).scaleY, 0.01f);
}

TEST_F(TransformInspector, SnappingMovesInWholeUnitsAndTurnsInWholeDegrees)
{
    TransformInspectorState().snapping = true;
    Drag(mObject, {1030.0f, 540.0f}, {{1061.0f, 540.0f}});
    EXPECT_EQ(Local(mObject).positionX, 21.0f); // 20.67 units
    EXPECT_EQ(Local(mObject).positionY, 0.0f);

    TransformInspectorState().operation = gizmo::ROTATE;
    // The centre lies at pixel (991.5, 540): 79.5 px right and 46 px up is
    // 30.05 degrees.
    Drag(mObject, {1071.0f, 540.0f}, {{1071.0f, 494.0f}});
    EXPECT_FLOAT_EQ(Local(mObject).rotation, 30.0f * kPi / 180.0f);
}

TEST_F(TransformInspector, AChildOfATransformedParentLandsUnderTheMouse)
{
    ZGameObject* parent = ChildOf(mSpace, "Parent");
    SetLocal(*parent, 100.0f, 52.0f, 30.0f, 2.0f, 3.0f);
    ZGameObject* child = ChildOf(parent, "Child");
    SetLocal(*child, 10.0f, 8.0f, 0.0f, 4.0f, 4.0f);
    mSpace->UpdateTransformTree();
    ASSERT_FLOAT_EQ(World(child).positionX, 110.0f);
    ASSERT_FLOAT_EQ(World(child).positionY, 60.0f);

    TransformInspectorState().mode = gizmo::WORLD;
    const ImVec2 centre = PixelOf(110.0f, 60.0f); // a whole pixel, as the mouse is
    Drag(child, {centre.x + 60.0f, centre.y}, {{centre.x + 90.0f, centre.y}});
    EXPECT_NEAR(World(child).positionX, 130.0f, 1e-3f); // 30 px to the right
    EXPECT_NEAR(World(child).positionY, 60.0f, 1e-3f);
    EXPECT_EQ(Local(child).scaleX, 4.0f);
    EXPECT_EQ(Local(child).scaleY, 4.0f);

    // A quarter turn keeps it in place and its size: the world position
    // depends on its own rotation, and the parent's scale is not inherited.
    TransformInspectorState().operation = gizmo::ROTATE;
    const ImVec2 now = PixelOf(130.0f, 60.0f);
    Drag(child, {now.x + 80.0f, now.y}, {{now.x, now.y - 80.0f}});
    EXPECT_NEAR(Local(child).rotation, 90.0f * kPi / 180.0f, 1e-4f);
    EXPECT_NEAR(World(child).rotation, 120.0f * kPi / 180.0f, 1e-4f);
    EXPECT_NEAR(World(child).positionX, 130.0f, 1e-3f);
    EXPECT_NEAR(World(child).positionY, 60.0f, 1e-3f);
    EXPECT_NEAR(Local(child).scaleX, 4.0f, 1e-5f);
    EXPECT_NEAR(Local(child).scaleY, 4.0f, 1e-5f);
}

// --- keys, buttons and fields -------------------------------------------------------------

// The spot of the panel's item `label` in the "Game Object" window, or none.
std::optional<ImVec2> FindItem(ImGuiHarness& gui, const std::function<void()>& frame,
                               const char* label)
{
    const ImGuiID panel = WindowItemId("Game Object", "TransformInspector");
    ImGuiItemFinder find(gui, frame);
    return find.InWindow(ChildItemId(panel, label), "Game Object");
}

// The same for `label` drawn on the line of the spot `left`, to its right.
std::optional<ImVec2> FindRightOf(ImGuiHarness& gui, const std::function<void()>& frame,
                                  std::optional<ImVec2> left, const char* label)
{
    if (!left)
        return std::nullopt;
    const ImGuiID panel = WindowItemId("Game Object", "TransformInspector");
    ImGuiItemFinder find(gui, frame);
    return find.AlongRow(ChildItemId(panel, label), left->y, left->x, 420.0f);
}

TEST_F(TransformInspector, KeysThreeThenTwoSwitchOperationAndScaleHidesTheModes)
{
    const auto frame = [this] { DrawWindow(mObject); };
    PressKey(32, mObject);
    EXPECT_EQ(TransformInspectorState().operation, gizmo::ROTATE);
    const std::optional<ImVec2> local = FindItem(mGui, frame, "Local");
    EXPECT_TRUE(local.has_value());
    EXPECT_TRUE(FindRightOf(mGui, frame, local, "World").has_value());

    PressKey(31, mObject);
    EXPECT_EQ(TransformInspectorState().operation, gizmo::SCALE);
    EXPECT_FALSE(FindItem(mGui, frame, "Local").has_value());
    EXPECT_FALSE(FindRightOf(mGui, frame, local, "World").has_value()); // where it was

    PressKey(30, mObject);
    EXPECT_EQ(TransformInspectorState().operation, gizmo::TRANSLATE);
    PressKey(83, mObject);
    EXPECT_TRUE(TransformInspectorState().snapping);
}

TEST_F(TransformInspector, KeysDoNotActWhileATextFieldIsEdited)
{
    char text[16] = "";
    bool focus = true;
    const auto typing = [&]
    {
        if (focus)
            ImGui::SetKeyboardFocusHere();
        focus = false;
        ImGui::InputText("##typing", text, sizeof text);
    };
    focus = false;
    Frame(mObject, typing); // a focus request counts the fields of the frame before
    focus = true;
    for (int i = 0; i < 3; ++i)
        Frame(mObject, typing);
    ASSERT_TRUE(TextFieldBeingEdited());

    PressKey(32, mObject, typing);
    PressKey(83, mObject, typing);
    EXPECT_EQ(TransformInspectorState().operation, gizmo::TRANSLATE);
    EXPECT_FALSE(TransformInspectorState().snapping);
}

// The id of a text field as the library makes it: a single field is its
// label's id; a row of floats and a field with step buttons push the label,
// then the row pushes the field's index, and the text field itself has an
// empty label.
ImGuiID FieldId(ImGuiID parent, const char* label, int component)
{
    const ImGuiID labelId = ChildItemId(parent, label);
    if (component < 0)
        return ImHashStr("", 0, labelId);
    return ImHashStr("", 0, ImHashData(&component, sizeof component, labelId));
}

ImGuiID PanelField(const char* label, int component)
{
    return FieldId(WindowItemId("Game Object", "TransformInspector"), label, component);
}

// Clicks the text field `id` of the "Game Object" window that `draw` draws,
// then types `text` into it, one character per frame; `after` runs after each
// of these frames.
void TypeInto(ImGuiHarness& gui, const std::function<void()>& draw, ImGuiID id, const char* text,
              const std::function<void()>& after = {})
{
    gui.Frame(draw); // the finder looks inside a window already drawn
    ImGuiItemFinder find(gui, draw);
    const std::optional<ImVec2> at = find.InWindow(id, "Game Object");
    ASSERT_TRUE(at.has_value()) << text;
    const auto frame = [&]
    {
        gui.Frame(draw);
        if (after)
            after();
    };
    gui.SetMouse(at->x, at->y, true);
    frame();
    gui.SetMouse(at->x, at->y, false);
    frame();
    for (const char* c = text; *c != '\0'; ++c)
    {
        gui.IO().AddInputCharacter(static_cast<unsigned>(*c));
        frame();
    }
}

// Forty digits: more than the largest float, so the field reads infinity.
const std::string kTooLarge = "1" + std::string(39, '9');

TEST_F(TransformInspector, TheTrFieldMovesTheObjectLikeTheGizmo)
{
    ZGameObject* parent = ChildOf(mSpace, "Parent");
    SetLocal(*parent, 100.0f, 0.0f, 0.0f, 3.0f, 3.0f);
    ZGameObject* child = ChildOf(parent, "Child");
    mSpace->UpdateTransformTree();
    TypeInto(
        mGui, [&] { DrawWindow(child); }, PanelField("Tr", 0), "7",
        [this] { mSpace->UpdateTransformTree(); });
    EXPECT_NEAR(World(child).positionX, 7.0f, 1e-4f);
    EXPECT_EQ(Local(child).scaleX, 1.0f);
    EXPECT_EQ(Records(), 1u);
}

TEST_F(TransformInspector, AScaleTooLargeForAFloatIsRefused)
{
    TypeInto(
        mGui, [&] { DrawWindow(mObject); }, PanelField("Sc", 0), kTooLarge.c_str(),
        [this] { mSpace->UpdateTransformTree(); });
    EXPECT_TRUE(std::isfinite(Local(mObject).scaleX));
    EXPECT_GT(Local(mObject).scaleX, 1e38f); // the last finite text
    EXPECT_TRUE(std::isfinite(World(mObject).scaleX));
}

TEST_F(TransformInspector, OutlinesTheObjectAndASquareColliderButNotACircle)
{
    Frame(mObject);
    EXPECT_EQ(DebugLinesOf(mSpace).mCount, 8u); // four segments
    ClearDebugLines();

    auto* collider = AttachUninitialised<Collider>(mObject);
    collider->mPositionOffset = {1.0f, 2.0f};
    collider->mScaleOffset = {3.0f, 4.0f};
    Frame(mObject);
    EXPECT_EQ(DebugLinesOf(mSpace).mCount, 16u);
    EXPECT_FLOAT_EQ(collider->mWorld.positionX, 1.0f);
    EXPECT_FLOAT_EQ(collider->mWorld.scaleY, 5.0f);
    const DebugLineVertex& corner = DebugLinesOf(mSpace).mVertices[8];
    EXPECT_FLOAT_EQ(corner.position.x, 1.0f - 2.0f); // (-0.5, -0.5) of a 4 x 5 box at (1, 2)
    EXPECT_FLOAT_EQ(corner.color.x, 1.0f);
    ClearDebugLines();

    collider->mShape = Circle;
    Frame(mObject);
    EXPECT_EQ(DebugLinesOf(mSpace).mCount, 8u);
    EXPECT_FLOAT_EQ(DebugLinesOf(mSpace).mVertices[0].color.y, 0.5f);
}

// --- the TransformComp's own panel ------------------------------------------------------

class TransformPanel : public TransformInspector
{
protected:
    // The panel in the "Game Object" window with its tree node open.
    void DrawPanel()
    {
        ImGui::SetNextWindowPos({0.0f, 0.0f});
        ImGui::SetNextWindowSize({420.0f, 300.0f});
        ImGui::Begin("Game Object");
        ImGui::GetStateStorage()->SetInt(ImGui::GetID("Transform"), 1);
        mObject->mTransform->Inspect();
        ImGui::End();
    }
    static ImGuiID Field(const char* label, int component)
    {
        return FieldId(WindowItemId("Game Object", "Transform"), label, component);
    }
    void Type(ImGuiID field, const std::string& text)
    {
        TypeInto(
            mGui, [this] { DrawPanel(); }, field, text.c_str());
    }
};

TEST_F(TransformPanel, TypingAZOrderLeavesOneRecordThatUndoes)
{
    SetLocal(*mObject, 3.0f, 4.0f, 20.0f, 5.0f, 6.0f);
    Local(mObject).zOrder = 1.5f;
    const Transform start = Local(mObject);
    Type(ChildItemId(WindowItemId("Game Object", "Transform"), "Z-Order"), "9");
    EXPECT_EQ(Local(mObject).zOrder, 9.0f);
    ASSERT_EQ(Records(), 1u);
    for (int i = 0; i < 5; ++i)
        mGui.Frame([this] { DrawPanel(); });
    EXPECT_EQ(Records(), 1u);

    ASSERT_TRUE(Editor::GetInstance()->UndoStep());
    EXPECT_TRUE(SameTransform(Local(mObject), start));
}

TEST_F(TransformPanel, EveryChangedFrameLeavesTheBlockOfTheFrameBefore)
{
    Type(Field("Position", 0), "42");
    EXPECT_EQ(Local(mObject).positionX, 42.0f);
    ASSERT_EQ(Records(), 2u); // "4", then "42"
    ASSERT_TRUE(Editor::GetInstance()->UndoStep());
    EXPECT_EQ(Local(mObject).positionX, 4.0f);
    ASSERT_TRUE(Editor::GetInstance()->UndoStep());
    EXPECT_EQ(Local(mObject).positionX, 0.0f);
}

TEST_F(TransformPanel, AValueTooLargeForAFloatIsRefused)
{
    Type(Field("Rotation", -1), kTooLarge);
    EXPECT_TRUE(std::isfinite(Local(mObject).rotation));
    EXPECT_GT(Local(mObject).rotation, 1e38f); // the last finite text
    Type(Field("Scale", 0), "-" + kTooLarge);
    EXPECT_TRUE(std::isfinite(Local(mObject).scaleX));
    EXPECT_LT(Local(mObject).scaleX, -1e38f);
}
} // namespace
