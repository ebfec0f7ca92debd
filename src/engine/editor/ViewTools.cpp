#include "editor/ViewTools.h"

#include "basictypes/Vec2.h"
#include "core/InputManager.h"
#include "core/MaskSpace.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "editor/Editor.h"
#include "editor/WorldPlacement.h"
#include "graphics/Camera.h"

#include <cmath>

namespace
{
constexpr float kWheelThreshold = 0.2f; // smaller wheel amounts are noise
constexpr float kZoomStep = 0.1f;       // a tenth of the view per wheel step
constexpr float kPanRate = 0.2f;        // world units per pixel, times height / width

// The pan's two statics: the next held frame starts a new pan, from the
// camera object's position at that frame.
bool gPanPending = true;
Vec2 gPanStart;

// v + step x 0.1 x v; the old size when the new one would not be finite.
float ZoomedSize(float size, float step)
{
    const float zoomed = size + step * kZoomStep * size;
    return std::isfinite(zoomed) ? zoomed : size;
}

void ZoomView(Camera& camera, float step)
{
    camera.mViewRect.x = ZoomedSize(camera.mViewRect.x, step);
    camera.mViewRect.y = ZoomedSize(camera.mViewRect.y, step);
}

// The component named exactly "Camera", as the tools look cameras up.
Camera* CameraOf(const ZGameObject& object)
{
    return static_cast<Camera*>(object.FindComponent("Camera"));
}

bool IsMaskSpace(const ZGameObject& object)
{
    return dynamic_cast<const MaskSpace*>(&object) != nullptr;
}

// Where the object stands in the world: its world block under a parent, its
// local position at the top level, whose world block the world update keeps.
Vec2 WorldPositionOf(const ZGameObject& object)
{
    if (object.mTransform == nullptr)
        return {};
    const Transform& block =
        object.mParent != nullptr ? object.mTransform->mWorld : object.mTransform->mLocal;
    return {block.positionX, block.positionY};
}

void MoveTree(ZGameObject& object, const ZGameObject& target, Vec2 world)
{
    if (!object.mAlive || IsMaskSpace(object))
        return;
    if (&object != &target && CameraOf(object) != nullptr)
        PlaceAtWorldPosition(object, world);
    for (ZGameObject* child : object.mChildren)
        MoveTree(*child, target, world);
}

void ScaleTree(const ZGameObject& object, float step)
{
    if (!object.mAlive)
        return;
    if (Camera* camera = CameraOf(object))
        ZoomView(*camera, step);
    for (const ZGameObject* child : object.mChildren)
        ScaleTree(*child, step);
}
} // namespace

void WheelZoom(Camera& camera)
{
    const InputManager& input = *InputManager::GetInstance();
    float step = 0.0f;
    if (input.mWheel > kWheelThreshold)
        step = -1.0f;
    else if (input.mWheel < -kWheelThreshold)
        step = 1.0f;
    else
        return;
    if (input.CtrlDown())
        ZoomView(camera, step);
    else
        ScaleCameraViews(gObjectManager.mObjects, step);
}

void MoveCamerasTo(const std::vector<ZGameObject*>& objects, const ZGameObject& target)
{
    const Vec2 world = WorldPositionOf(target);
    for (ZGameObject* object : objects)
        MoveTree(*object, target, world);
}

void ScaleCameraViews(const std::vector<ZGameObject*>& objects, float step)
{
    for (const ZGameObject* object : objects)
        ScaleTree(*object, step);
}

void Editor::PanCamera(Camera& camera)
{
    const InputManager& input = *InputManager::GetInstance();
    const Vec2 mouse{static_cast<float>(input.mMouseX), static_cast<float>(input.mMouseY)};
    if (!input.mMiddleDown)
    {
        gPanPending = true;
        mPanMouseStart = mouse;
        return;
    }
    ZGameObject* object = camera.mOwner;
    if (object == nullptr || object->mTransform == nullptr)
        return;
    if (gPanPending)
    {
        gPanPending = false;
        // The world position the camera is placed at below, so that a pan
        // under a moved parent does not jump by the parent's offset.
        gPanStart = WorldPositionOf(*object);
        mPanMouseStart = mouse;
    }
    const float rate = kPanRate * camera.mViewRect.y / camera.mViewRect.x;
    if (!std::isfinite(rate))
        return;
    const Vec2 to{gPanStart.x - (mouse.x - mPanMouseStart.x) * rate,
                  gPanStart.y + (mouse.y - mPanMouseStart.y) * rate};
    if (!std::isfinite(to.x) || !std::isfinite(to.y))
        return;
    PlaceAtWorldPosition(*object, to);
    if (!input.CtrlDown())
        MoveCamerasTo(gObjectManager.mObjects, *object);
}
