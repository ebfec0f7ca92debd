#pragma once
// Where an object stands, read from and written to its transform blocks as
// the two-float vectors the scripts compute with. The object must have its
// transform, as every object does from its construction.
#include "basictypes/Vec2.h"

class ZGameObject;

Vec2 WorldPosition(const ZGameObject& object);
Vec2 WorldScale(const ZGameObject& object);
Vec2 LocalPosition(const ZGameObject& object);
void SetLocalPosition(ZGameObject& object, Vec2 position);
