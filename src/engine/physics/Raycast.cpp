#include "physics/Raycast.h"

#include "core/ZGameObject.h"
#include "physics/Collider.h"
#include "physics/Mat3.h"
#include "physics/PhysicsSystem.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
const char* const kIgnoreByRaycast = "IgnoreByRaycast";

// hypot rather than a square root of the squares: a short segment must not
// underflow to a zero length.
float Length(Vec2 v)
{
    return std::hypot(v.x, v.y);
}

// (dy, -dx) of the segment, exactly.
Vec2 ExactPerpendicular(const RaycastHit& segment)
{
    const Vec2 d = Subtract(segment.end, segment.start);
    return {d.y, -d.x};
}

// The same perpendicular as the game has always computed it: turned by -90
// degrees through the rotation matrix, which leaves a rounding residue of
// about 4e-8 x length along the segment.
Vec2 TurnedPerpendicular(const RaycastHit& segment)
{
    return TransformPoint(Mat3RotationDegrees(-90.0f), Subtract(segment.end, segment.start));
}

RaycastHit MakeEdge(Vec2 start, Vec2 end)
{
    RaycastHit edge;
    edge.start = start;
    edge.end = end;
    const Vec2 perpendicular = ExactPerpendicular(edge);
    const float length = Length(perpendicular);
    // A box of zero width or height has zero-length edges; a ray never hits
    // them, but their record stays finite.
    if (length > 0.0f)
        edge.normal = {perpendicular.x / length, perpendicular.y / length};
    edge.offset = Dot(edge.start, edge.normal);
    return edge;
}

// The four edges of a world block taken as a rotated box, counter-clockwise
// from the top-left corner, so each normal points out of the box.
std::array<RaycastHit, 4> BoxEdges(const Transform2D& block)
{
    const float halfWidth = block.scaleX / 2.0f;
    const float halfHeight = block.scaleY / 2.0f;
    const Mat3 rotation = Mat3Rotation(block.rotation);
    const Vec2 centre{block.positionX, block.positionY};
    const std::array<Vec2, 4> local = {Vec2{-halfWidth, halfHeight}, Vec2{-halfWidth, -halfHeight},
                                       Vec2{halfWidth, -halfHeight}, Vec2{halfWidth, halfHeight}};
    std::array<Vec2, 4> corners;
    for (std::size_t i = 0; i < corners.size(); ++i)
        corners[i] = Add(TransformPoint(rotation, local[i]), centre);
    return {MakeEdge(corners[0], corners[1]), MakeEdge(corners[1], corners[2]),
            MakeEdge(corners[2], corners[3]), MakeEdge(corners[3], corners[0])};
}

struct NearestEdge
{
    float t = std::numeric_limits<float>::infinity(); // infinity: no edge hit
    std::size_t index = 0;
};

// The edge with the smallest t; a later edge wins only when strictly nearer.
NearestEdge FindNearestEdge(Vec2 origin, Vec2 direction, const std::array<RaycastHit, 4>& edges)
{
    NearestEdge nearest;
    for (std::size_t i = 0; i < edges.size(); ++i)
    {
        Vec2 point;
        const float t = RaySegmentIntersect(origin, direction, edges[i], &point);
        if (t < nearest.t) // false for NaN
        {
            nearest.t = t;
            nearest.index = i;
        }
    }
    return nearest;
}

bool IsSkipped(const Collider& collider, const std::string& ignoreTag)
{
    // A collider taken off its object without a shutdown has no owner to
    // report and is not hit.
    const ZGameObject* owner = collider.mOwner;
    return owner == nullptr || owner->HasTag(kIgnoreByRaycast) || owner->HasTag(ignoreTag);
}
} // namespace

Collider* Raycast(Vec2 origin, Vec2 direction, const ZGameObject* space, const char* ignoreTag,
                  RaycastHit* hit)
{
    const auto& lists = PhysicsSystem::GetInstance()->mColliders;
    const auto entry = lists.find(space);
    if (entry == lists.end())
        return nullptr;

    const std::string ignored = ignoreTag != nullptr ? ignoreTag : kIgnoreByRaycast;
    float best = std::numeric_limits<float>::max();
    Collider* result = nullptr;
    for (Collider* collider : entry->second)
    {
        if (collider == nullptr || IsSkipped(*collider, ignored))
            continue;
        const std::array<RaycastHit, 4> edges = BoxEdges(collider->mWorld);
        const NearestEdge nearest = FindNearestEdge(origin, direction, edges);
        if (nearest.t < best) // ties keep the earlier collider
        {
            best = nearest.t;
            result = collider;
            if (hit != nullptr)
                *hit = edges[nearest.index];
        }
    }
    return result;
}

float RaySegmentIntersect(Vec2 origin, Vec2 direction, const RaycastHit& segment, Vec2* point)
{
    const Vec2 turned = TurnedPerpendicular(segment);
    const float t =
        -Dot(Subtract(origin, segment.start), ExactPerpendicular(segment)) / Dot(direction, turned);
    // A ray exactly parallel to the line (or of zero direction) divides by
    // zero: an infinite t is no hit either.
    if (!(t > 0.0f) || std::isinf(t))
        return kNaN;
    if (point == nullptr)
        return t;

    const Vec2 hitPoint = Add(origin, Vec2{t * direction.x, t * direction.y});
    const float length = Length(Subtract(segment.end, segment.start));
    if (length >= Length(Subtract(hitPoint, segment.start)) &&
        length >= Length(Subtract(hitPoint, segment.end)))
    {
        *point = hitPoint;
        return t;
    }
    return kNaN;
}

float SignedDistanceToLine(Vec2 point, const RaycastHit& segment)
{
    const float length = Length(Subtract(segment.end, segment.start));
    if (length == 0.0f) // a point has no line to measure from
        return 0.0f;
    const Vec2 turned = TurnedPerpendicular(segment);
    const float side = Dot(point, turned) - Dot(segment.start, turned);
    if (side == 0.0f)
        return 0.0f;
    const Vec2 s = segment.start;
    const Vec2 e = segment.end;
    const float distance =
        std::fabs((e.y - s.y) * point.x - (e.x - s.x) * point.y + s.y * e.x - s.x * e.y) / length;
    return side > 0.0f ? distance : -distance;
}
