/*
 * Draws the transform panel and gizmo for one object and writes the user's change back to it.
 * DrawTransformInspector splits the world matrix into a Pose, lets the fields edit it, rebuilds a
 * matrix for the gizmo to change and splits that again. WriteBack then compares the poses from
 * before and after the gizmo and writes scale, rotation and position in that order. The operation,
 * mode and snapping switch live in one static settings object, and the local transform copied at
 * the start becomes the undo record if it differs at the end.
 */
#include "editor/TransformInspector.h"

#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "editor/Editor.h"
#include "editor/ImGuiGlue.h"
#include "editor/TranslationChangeBlock.h"
#include "editor/WorldPlacement.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsManager.h"
#include "physics/Collider.h"
#include "physics/Mat3.h"

#include <imgui.h>

#include <array>
#include <cmath>
#include <memory>

namespace
{
constexpr int kScancodeKey1 = 30;
constexpr int kScancodeKey2 = 31;
constexpr int kScancodeKey3 = 32;
constexpr int kScancodeNumLock = 83;

// Snap steps: world units, degrees, scale units. The field shows a copy, so a
// typed step lasts one frame.
constexpr std::array<float, 3> kTranslateSnap = {1.0f, 1.0f, 1.0f};
constexpr float kRotateSnap = 1.0f;
constexpr float kScaleSnap = 1.0f;

// The object's rotation is in radians, while the fields and the gizmo work in degrees; WriteBack
// converts both ways.
constexpr float kPi = 3.1415927f;
constexpr double kDoublePi = 3.14159265358979323846;
constexpr float kCameraObjectScale = 0.01f; // a camera's size lives in its view rectangle
constexpr Vec4 kObjectOutline{0.0f, 0.5f, 1.0f, 0.5f};
constexpr Vec4 kColliderOutline{1.0f, 0.0f, 0.0f, 0.5f};

using Matrix = std::array<float, 16>;

// The gizmo's view of a matrix: translation, angles in degrees, scale.
struct Pose
{
    std::array<float, 3> translation{};
    // Only the third angle is written back to the object.
    std::array<float, 3> rotation{};
    // For an object with its own camera, the panel puts the view rectangle's size in the first two
    // values.
    std::array<float, 3> scale{};
};

Pose DecomposePose(const Matrix& matrix)
{
    Pose pose;
    gizmo::Decompose(matrix.data(), pose.translation.data(), pose.rotation.data(),
                     pose.scale.data());
    return pose;
}

Matrix RecomposePose(const Pose& pose)
{
    Matrix matrix{};
    gizmo::Recompose(pose.translation.data(), pose.rotation.data(), pose.scale.data(),
                     matrix.data());
    return matrix;
}

Camera* OwnCamera(const ZGameObject& object)
{
    // Null for an object without a camera, which callers then treat by its ordinary scale.
    return dynamic_cast<Camera*>(object.FindComponent("Camera"));
}

bool KeyPressed(int scancode)
{
    // The false turns key repeat off, so a held key counts once; with repeat, holding Num Lock
    // would keep flipping the snapping switch.
    return ImGui::IsKeyPressed(scancode, false);
}

// --- the panel, top to bottom ---------------------------------------------------

void ReadOperationKeys(TransformInspectorSettings& settings)
{
    // The keys are digits, so typing a number into a field would otherwise switch the operation.
    if (TextFieldBeingEdited())
        return;
    // In this order, so the last of several pressed together wins.
    if (KeyPressed(kScancodeKey1))
        settings.operation = gizmo::TRANSLATE;
    if (KeyPressed(kScancodeKey3))
        settings.operation = gizmo::ROTATE;
    if (KeyPressed(kScancodeKey2))
        settings.operation = gizmo::SCALE;
}

void DrawOperationButtons(TransformInspectorSettings& settings)
{
    if (ImGui::RadioButton("Translate", settings.operation == gizmo::TRANSLATE))
        settings.operation = gizmo::TRANSLATE;
    ImGui::SameLine();
    if (ImGui::RadioButton("Rotate", settings.operation == gizmo::ROTATE))
        settings.operation = gizmo::ROTATE;
    ImGui::SameLine();
    if (ImGui::RadioButton("Scale", settings.operation == gizmo::SCALE))
        settings.operation = gizmo::SCALE;
}

// Three floats; an edit that is not all finite numbers is dropped.
bool EditTriple(const char* label, std::array<float, 3>& values)
{
    // The widget works on a copy, so one infinite or NaN component rejects the whole triple and
    // leaves `values` untouched.
    std::array<float, 3> edited = values;
    if (!ImGui::InputFloat3(label, edited.data(), "%.3f"))
        return false;
    for (float value : edited)
        if (!std::isfinite(value))
            return false;
    values = edited;
    return true;
}

// Which rows were edited this frame. Typed values are already in the matrix before the gizmo runs,
// so comparing the poses around the gizmo would miss them; these flags tell WriteBack about them.
struct FieldEdits
{
    bool translation = false;
    bool rotation = false;
    bool scale = false;
};

FieldEdits DrawPoseFields(Pose& pose)
{
    FieldEdits edits;
    edits.translation = EditTriple("Tr", pose.translation);
    edits.rotation = EditTriple("Rt", pose.rotation);
    edits.scale = EditTriple("Sc", pose.scale);
    return edits;
}

void DrawModeButtons(TransformInspectorSettings& settings)
{
    // Scaling offers no choice of axes; the stored mode stays as it is for the next move or turn.
    if (settings.operation == gizmo::SCALE)
        return;
    if (ImGui::RadioButton("Local", settings.mode == gizmo::LOCAL))
        settings.mode = gizmo::LOCAL;
    ImGui::SameLine();
    if (ImGui::RadioButton("World", settings.mode == gizmo::WORLD))
        settings.mode = gizmo::WORLD;
}

// The snapping switch and this frame's step of the operation.
std::array<float, 3> DrawSnapping(TransformInspectorSettings& settings)
{
    if (!TextFieldBeingEdited() && KeyPressed(kScancodeNumLock))
        settings.snapping = !settings.snapping;
    ImGui::Checkbox("##snapping", &settings.snapping);
    ImGui::SameLine();
    std::array<float, 3> step = kTranslateSnap;
    if (settings.operation == gizmo::TRANSLATE)
        ImGui::InputFloat3("Snap", step.data(), "%.3f");
    else if (settings.operation == gizmo::ROTATE)
    {
        // Only the first element is replaced for a turn or a scale; the other two keep the
        // translate steps.
        step[0] = kRotateSnap;
        ImGui::InputFloat("Angle Snap", &step[0], 0.0f, 0.0f, "%.3f");
    }
    else
    {
        step[0] = kScaleSnap;
        ImGui::InputFloat("Scale Snap", &step[0], 0.0f, 0.0f, "%.3f");
    }
    return step;
}

// The gizmo over the level rectangle that the mouse-to-world mapping uses.
void RunGizmo(Camera& camera, const TransformInspectorSettings& settings, Matrix& matrix,
              const std::array<float, 3>& step)
{
    const ImGuiIO& io = ImGui::GetIO();
    const Viewport box =
        LetterboxViewport(static_cast<int>(io.DisplaySize.x), static_cast<int>(io.DisplaySize.y));
    gizmo::SetRect(box.x, box.y, box.width, box.height);
    const Mat4 view = camera.ViewMatrix();
    const Mat4 projection = camera.ProjectionMatrix();
    // The gizmo changes `matrix` in place, and a null step pointer means no snapping.
    gizmo::Manipulate(view.m.data(), projection.m.data(), settings.operation, settings.mode,
                      matrix.data(), settings.snapping ? step.data() : nullptr);
}

// --- writing the result back -------------------------------------------------------

bool SameSign(float a, float b)
{
    // Zero counts as positive: 0 agrees with 2 but not with -2.
    return (a < 0.0f) == (b < 0.0f);
}

// A turn by 180 degrees with both scales negated is the same matrix, and so
// is any turn by whole circles: of these, the one that keeps the object's
// scale signs and lies nearest its present rotation, so a drag neither flips
// a mirrored object nor wraps its angle.
Pose NearestEquivalent(const Pose& pose, float referenceDegrees, float scaleX, float scaleY)
{
    Pose flipped = pose;
    // For an object at 10 degrees with scale (-2, -3), a pose of -170 degrees and (2, 3) flips to
    // 10 degrees and (-2, -3), which matches both signs and is chosen.
    flipped.rotation[2] = pose.rotation[2] + 180.0f;
    flipped.scale[0] = -pose.scale[0];
    flipped.scale[1] = -pose.scale[1];
    const auto unwrap = [referenceDegrees](Pose candidate)
    {
        // The number of whole circles that brings the angle nearest the reference: for a reference
        // of 725 and an angle of 10, 715 / 360 rounds to 2, giving 730.
        const double turns = std::round((referenceDegrees - candidate.rotation[2]) / 360.0);
        candidate.rotation[2] = static_cast<float>(candidate.rotation[2] + turns * 360.0);
        return candidate;
    };
    const auto signs = [scaleX, scaleY](const Pose& candidate) {
        // Counts the axes, 0 to 2, whose scale sign agrees with the object's.
        return int{SameSign(candidate.scale[0], scaleX)} +
               int{SameSign(candidate.scale[1], scaleY)};
    };
    const Pose a = unwrap(pose);
    const Pose b = unwrap(flipped);
    // Counts are equal when each candidate matches one axis, as (2, 3) and (-2, -3) do for an
    // object scaled (-2, 3). The nearer angle then decides, and a tie keeps `a`.
    if (signs(a) != signs(b))
        return signs(a) > signs(b) ? a : b;
    return std::fabs(b.rotation[2] - referenceDegrees) < std::fabs(a.rotation[2] - referenceDegrees)
               ? b
               : a;
}

void WriteScale(ZGameObject& object, const std::array<float, 3>& scale)
{
    Transform& local = object.mTransform->mLocal;
    if (Camera* camera = OwnCamera(object))
    {
        // A view of no size would divide the projection by zero.
        if (scale[0] != 0.0f && scale[1] != 0.0f)
            camera->mViewRect = {scale[0], scale[1]};
        // Set even when the new view size is refused, so the camera object keeps one fixed scale.
        local.scaleX = kCameraObjectScale;
        local.scaleY = kCameraObjectScale;
    }
    // The world scale is the local one; an object without a parent keeps its
    // scale.
    else if (object.mParent != nullptr)
    {
        local.scaleX = scale[0];
        local.scaleY = scale[1];
    }
    // Brings the world transform up to date for the world rotation and position that WriteBack
    // sets next.
    object.UpdateWorldTransform();
}

void WriteBack(ZGameObject& object, const Pose& before, const Pose& after, const FieldEdits& edits)
{
    // Rotation and scale are written together because one matrix can split into different pairs of
    // them, and NearestEquivalent has to settle both at once.
    const bool turnedOrScaled = edits.rotation || edits.scale ||
                                before.rotation != after.rotation || before.scale != after.scale;
    // A turn or a scale counts as a move too, so the position is set again after the rotation has
    // changed.
    const bool moved =
        turnedOrScaled || edits.translation || before.translation != after.translation;
    if (turnedOrScaled)
    {
        const Transform& world = object.mTransform->mWorld;
        Camera* camera = OwnCamera(object);
        // The reference scale must be in the pose's terms, where a camera's scale is its view
        // size.
        const float scaleX = camera != nullptr ? camera->mViewRect.x : world.scaleX;
        const float scaleY = camera != nullptr ? camera->mViewRect.y : world.scaleY;
        const auto reference = static_cast<float>(world.rotation * 180.0 / kDoublePi);
        const Pose pose = NearestEquivalent(after, reference, scaleX, scaleY);
        WriteScale(object, pose.scale);
        SetWorldRotation(object, pose.rotation[2] * kPi / 180.0f);
    }
    // Last: the world position depends on the object's own rotation.
    if (moved)
        PlaceAtWorldPosition(object, {after.translation[0], after.translation[1]});
}

// --- outlines --------------------------------------------------------------------------

void OutlineUnitSquare(const Transform2D& block, Vec4 colour, const ZGameObject* space)
{
    const Mat3 model = ModelMatrix(block);
    const Vec3 corners[4] = {
        {-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}};
    GraphicsManager& graphics = *GraphicsManager::GetInstance();
    // The remainder joins the last corner back to the first: 0-1, 1-2, 2-3, 3-0.
    for (int i = 0; i < 4; ++i)
        graphics.AddDebugLine(corners[i], corners[(i + 1) % 4], colour, &model, space);
}

void OutlineCollider(const ZGameObject& object)
{
    auto* collider = dynamic_cast<Collider*>(object.FindComponent("Collider"));
    if (collider == nullptr)
        return;
    const Transform& world = object.mTransform->mWorld;
    // Worked out afresh from the object's transform, so the outline follows this frame's change.
    // Scale offsets are added, not multiplied: a world scale of 2 with an offset of 0.5 gives 2.5.
    collider->mWorld = {
        world.positionX + collider->mPositionOffset.x,
        world.positionY + collider->mPositionOffset.y, world.scaleX + collider->mScaleOffset.x,
        world.scaleY + collider->mScaleOffset.y, world.rotation + collider->mRotationOffset};
    if (collider->mShape == Square || collider->mShape == OrientedSquare)
        OutlineUnitSquare(collider->mWorld, kColliderOutline, object.mSpace);
}

void RecordChange(ZGameObject& object, const Transform& previous)
{
    // A frame that wrote back equal values leaves no undo entry.
    if (SameTransform(object.mTransform->mLocal, previous))
        return;
    auto record = std::make_unique<TranslationChangeBlock>();
    record->Capture(previous);
    Editor::GetInstance()->PushUndo(&object, std::move(record));
}
} // namespace

TransformInspectorSettings& TransformInspectorState()
{
    static TransformInspectorSettings settings;
    return settings;
}

void DrawTransformInspector(Camera& camera, ZGameObject* object)
{
    if (object == nullptr || object->mTransform == nullptr)
        return;
    TransformInspectorSettings& settings = TransformInspectorState();
    // Copied before anything can write to the object, since RecordChange both compares with it and
    // stores it.
    const Transform previous = object->mTransform->mLocal;
    // Keeps these widgets' ids apart from equal labels elsewhere in the window. PopID at the end
    // must match it, so an early return in between would unbalance the id stack.
    ImGui::PushID("TransformInspector");

    ReadOperationKeys(settings);
    DrawOperationButtons(settings);
    Pose pose = DecomposePose(object->mTransform->WorldMatrix().m);
    // Before the fields, so that "Sc" edits the view size too.
    if (const Camera* own = OwnCamera(*object))
    {
        pose.scale[0] = own->mViewRect.x;
        pose.scale[1] = own->mViewRect.y;
    }
    const FieldEdits edits = DrawPoseFields(pose);
    Matrix matrix = RecomposePose(pose);
    DrawModeButtons(settings);
    const std::array<float, 3> step = DrawSnapping(settings);

    // Split from the rebuilt matrix instead of reusing `pose`, so both poses carry the same
    // rounding and an untouched gizmo compares exactly equal.
    const Pose before = DecomposePose(matrix);
    RunGizmo(camera, settings, matrix, step);
    WriteBack(*object, before, DecomposePose(matrix), edits);

    // The outlines come after WriteBack so that they use the transform it wrote.
    OutlineUnitSquare(object->mTransform->mWorld.As2D(), kObjectOutline, object->mSpace);
    OutlineCollider(*object);
    RecordChange(*object, previous);
    ImGui::PopID();
}
