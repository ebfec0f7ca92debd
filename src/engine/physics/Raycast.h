#pragma once
// Rays against the colliders of one space, and the two line operations the
// arm and camera scripts use on the edge a ray hit. Every collider is taken as
// the rotated box of its world block, whatever its shape. No-hit results are
// NaN (or null): callers test for NaN, so never build this with fast maths.
#include "basictypes/Vec2.h"

class Collider;
class ZGameObject;

// A box edge. Its first two fields alone are the segment argument of
// RaySegmentIntersect and SignedDistanceToLine.
struct RaycastHit
{
    Vec2 start;          // the edge's first corner
    Vec2 end;            // the edge's second corner
    Vec2 normal;         // (dy, -dx) / length of end - start: outward for a box edge
    float offset = 0.0f; // start . normal: the edge line's distance from the origin
};

// The collider of `space` whose box the ray origin + t direction (t > 0) meets
// first, or null. Owners tagged "IgnoreByRaycast" or `ignoreTag` are skipped
// (a null tag only skips "IgnoreByRaycast"). On a hit, `hit` (when given)
// receives the box edge met first. Ties keep the earlier collider of the
// space's list and the earlier edge of the box.
Collider* Raycast(Vec2 origin, Vec2 direction, const ZGameObject* space, const char* ignoreTag,
                  RaycastHit* hit);

// The ray parameter t > 0 at which origin + t direction meets the segment's
// line, or NaN (behind the origin, parallel, degenerate). With `point` the
// hit must lie on the segment itself; it is then stored there.
float RaySegmentIntersect(Vec2 origin, Vec2 direction, const RaycastHit& segment, Vec2* point);

// The distance of `point` from the segment's infinite line: positive on the
// side of (dy, -dx), negative on the other, 0 on the line or when the segment
// has no length.
float SignedDistanceToLine(Vec2 point, const RaycastHit& segment);
