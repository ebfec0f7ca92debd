#pragma once
// Placing an object at a world transform by inverting the world rule the
// engine actually uses (ZGameObject::UpdateWorldTransform): the world scale is
// the local one, the world rotation adds the parent's, and the world position
// is the local position plus the parent's world position turned by the
// object's own rotation. Under an untransformed parent this is the same as
// inverting the parent's model matrix.
#include "basictypes/Vec2.h"

class ZGameObject;

// Sets the local position so that the world position becomes `world`
// (rotation and scale kept), then updates the world block. Without a parent
// the local position is `world`. Non-finite input changes nothing.
void PlaceAtWorldPosition(ZGameObject& object, Vec2 world);

// Sets the local rotation so that the world rotation becomes `radians`
// (without a parent: the local rotation is `radians`), then updates the world
// block. Non-finite input changes nothing.
void SetWorldRotation(ZGameObject& object, float radians);

// The local position that puts `object` at `world` under its current parent
// and local rotation.
Vec2 LocalPositionFor(const ZGameObject& object, Vec2 world);
