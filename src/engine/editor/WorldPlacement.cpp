/*
 * Solves for the local position or rotation that gives a wanted world value, writes it to mLocal
 * and has UpdateWorldTransform refresh the world block.
 */
#include "editor/WorldPlacement.h"

#include "core/TransformComp.h"
#include "core/ZGameObject.h"

#include <cmath>

namespace
{
bool HasWorldParent(const ZGameObject& object)
{
    return object.mParent != nullptr && object.mParent->mTransform != nullptr;
}
} // namespace

Vec2 LocalPositionFor(const ZGameObject& object, Vec2 world)
{
    if (!HasWorldParent(object) || object.mTransform == nullptr)
        return world;
    const Transform& parent = object.mParent->mTransform->mWorld;
    const float angle = object.mTransform->mLocal.rotation;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // With the parent at world (10, 0) and a local rotation of 90 degrees, the offset turns to (0,
    // 10), so a wanted (5, 5) gives local (5, -5).
    return {world.x - (c * parent.positionX - s * parent.positionY),
            world.y - (s * parent.positionX + c * parent.positionY)};
}

void PlaceAtWorldPosition(ZGameObject& object, Vec2 world)
{
    if (object.mTransform == nullptr || !std::isfinite(world.x) || !std::isfinite(world.y))
        return;
    const Vec2 local = LocalPositionFor(object, world);
    // Finite input can still meet a non-finite parent or overflow, so the result is tested before
    // anything is written.
    if (!std::isfinite(local.x) || !std::isfinite(local.y))
        return;
    object.mTransform->mLocal.positionX = local.x;
    object.mTransform->mLocal.positionY = local.y;
    object.UpdateWorldTransform();
}

void SetWorldRotation(ZGameObject& object, float radians)
{
    if (object.mTransform == nullptr || !std::isfinite(radians))
        return;
    float local = radians;
    if (HasWorldParent(object))
        local -= object.mParent->mTransform->mWorld.rotation;
    if (!std::isfinite(local))
        return;
    // The local position is kept, so under a displaced parent the world position shifts with the
    // rotation.
    object.mTransform->mLocal.rotation = local;
    object.UpdateWorldTransform();
}
