/*
 * Copies values between an object's transform blocks and plain vectors, with world reads and local
 * reads kept apart.
 */
#include "core/ObjectPlacement.h"

#include "core/TransformComp.h"
#include "core/ZGameObject.h"

Vec2 WorldPosition(const ZGameObject& object)
{
    const Transform& world = object.mTransform->mWorld;
    return {world.positionX, world.positionY};
}

Vec2 WorldScale(const ZGameObject& object)
{
    const Transform& world = object.mTransform->mWorld;
    return {world.scaleX, world.scaleY};
}

Vec2 LocalPosition(const ZGameObject& object)
{
    const Transform& local = object.mTransform->mLocal;
    return {local.positionX, local.positionY};
}

// Writes only the local block: WorldPosition keeps returning the old place until the world
// transform is updated.
void SetLocalPosition(ZGameObject& object, Vec2 position)
{
    Transform& local = object.mTransform->mLocal;
    local.positionX = position.x;
    local.positionY = position.y;
}
