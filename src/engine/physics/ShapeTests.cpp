#include "physics/ShapeTests.h"

#include "physics/Mat3.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
// Defined also for low > high (a box of negative size, as a flipped scale
// gives): then high, where std::clamp would be undefined.
float Clamp(float value, float low, float high)
{
    return std::min(std::max(value, low), high);
}

// Corners in the order bottom-left, bottom-right, top-left, top-right.
std::array<Vec2, 4> BoxCorners(Vec2 centre, Vec2 size)
{
    const float a = size.x / 2.0f;
    const float b = size.y / 2.0f;
    return {Vec2{centre.x - a, centre.y - b}, Vec2{centre.x + a, centre.y - b},
            Vec2{centre.x - a, centre.y + b}, Vec2{centre.x + a, centre.y + b}};
}

// The axes and half-extent vectors of an oriented box.
struct OrientedBox
{
    Vec2 centre;
    Vec2 axisX;
    Vec2 axisY;
    Vec2 halfX; // (width / 2) along axisX
    Vec2 halfY; // (height / 2) along axisY
};

OrientedBox MakeOrientedBox(const Transform2D& block)
{
    OrientedBox box;
    box.centre = {block.positionX, block.positionY};
    box.axisX = {std::cos(block.rotation), std::sin(block.rotation)};
    box.axisY = {-std::sin(block.rotation), std::cos(block.rotation)};
    box.halfX = Scale(box.axisX, block.scaleX / 2.0f);
    box.halfY = Scale(box.axisY, block.scaleY / 2.0f);
    return box;
}

// Corners in the order c + X + Y, c + X - Y, c - X - Y, c - X + Y.
std::array<Vec2, 4> OrientedCorners(const OrientedBox& box)
{
    const Vec2 c = box.centre;
    return {Add(Add(c, box.halfX), box.halfY), Subtract(Add(c, box.halfX), box.halfY),
            Subtract(Subtract(c, box.halfX), box.halfY), Add(Subtract(c, box.halfX), box.halfY)};
}

// The first of `corners` inside `block`, when there is one.
bool FirstCornerInside(const std::array<Vec2, 4>& corners, const Transform2D& block, Vec2& found)
{
    for (const Vec2& corner : corners)
    {
        if (PointInOrientedBox(corner, {block.positionX, block.positionY}, block.scaleX,
                               block.scaleY, block.rotation))
        {
            found = corner;
            return true;
        }
    }
    return false;
}

// The circle's centre lies in the box (edges included): push out through the
// nearer edge, by the depth to that edge plus the whole radius.
void InsideCircleContact(Vec2 boxCentre, float a, float b, Vec2 circleCentre, float radius,
                         Contact& contact)
{
    const float dx = a - std::fabs(circleCentre.x - boxCentre.x);
    const float dy = b - std::fabs(circleCentre.y - boxCentre.y);
    contact.penetration = std::min(dx, dy) + radius;
    const Vec2 axis = dx < dy ? Vec2{1.0f, 0.0f} : Vec2{0.0f, 1.0f};
    const bool pointsAway = Dot(axis, Subtract(circleCentre, boxCentre)) < 0.0f;
    contact.normal = pointsAway ? Scale(axis, -1.0f) : axis;
    contact.point = circleCentre;
}
} // namespace

bool PointInBox(Vec2 point, Vec2 centre, float width, float height)
{
    if (std::fabs(point.x - centre.x) > width / 2.0f)
        return false;
    if (std::fabs(point.y - centre.y) > height / 2.0f)
        return false;
    return true;
}

bool PointInOrientedBox(Vec2 point, Vec2 centre, float width, float height, float angle)
{
    const Mat3 unturn = Mat3Rotation(-angle);
    return PointInBox(TransformPoint(unturn, point), TransformPoint(unturn, centre), width, height);
}

bool BoxOverlap(Vec2 centreA, float widthA, float heightA, Vec2 centreB, float widthB,
                float heightB)
{
    if (std::fabs(centreA.x - centreB.x) > widthA / 2.0f + widthB / 2.0f)
        return false;
    if (std::fabs(centreA.y - centreB.y) > heightA / 2.0f + heightB / 2.0f)
        return false;
    return true;
}

bool BoxCircleContact(Vec2 boxCentre, float width, float height, Vec2 circleCentre, float radius,
                      Contact* contact)
{
    const float a = width / 2.0f;
    const float b = height / 2.0f;
    if (!PointInBox(circleCentre, boxCentre, width, height))
    {
        const Vec2 closest{Clamp(circleCentre.x, boxCentre.x - a, boxCentre.x + a),
                           Clamp(circleCentre.y, boxCentre.y - b, boxCentre.y + b)};
        const Vec2 offset = Subtract(circleCentre, closest);
        const float d = std::sqrt(Dot(offset, offset));
        if (!(radius > d))
            return false;
        // A centre just outside by rounding clamps onto itself: it lies on the
        // edge, so it is handled as inside rather than divided by a zero
        // distance.
        if (d > 0.0f)
        {
            if (contact != nullptr)
            {
                contact->normal = Scale(offset, 1.0f / d);
                contact->point = closest;
                contact->penetration = radius - d;
            }
            return true;
        }
    }
    if (contact != nullptr)
        InsideCircleContact(boxCentre, a, b, circleCentre, radius, *contact);
    return true;
}

bool BoxBoxContact(Vec2 centreA, Vec2 sizeA, Vec2 centreB, Vec2 sizeB, Contact* contact)
{
    if (!BoxOverlap(centreA, sizeA.x, sizeA.y, centreB, sizeB.x, sizeB.y))
        return false;
    if (contact == nullptr)
        return true;

    const Vec2 between = Subtract(centreB, centreA);
    const float ox = (sizeA.x + sizeB.x) / 2.0f - std::fabs(between.x);
    const float oy = (sizeA.y + sizeB.y) / 2.0f - std::fabs(between.y);
    contact->penetration = std::min(ox, oy);
    const Vec2 axis = oy > ox ? Vec2{1.0f, 0.0f} : Vec2{0.0f, 1.0f};
    contact->normal = Dot(axis, between) < 0.0f ? Scale(axis, -1.0f) : axis;

    for (const Vec2& corner : BoxCorners(centreB, sizeB))
    {
        if (PointInBox(corner, centreA, sizeA.x, sizeA.y))
        {
            contact->point = corner;
            return true;
        }
    }
    for (const Vec2& corner : BoxCorners(centreA, sizeA))
    {
        if (PointInBox(corner, centreB, sizeB.x, sizeB.y))
        {
            contact->point = corner;
            return true;
        }
    }
    return true;
}

bool OrientedBoxContact(const Transform2D& a, const Transform2D& b, Contact* contact)
{
    const OrientedBox boxA = MakeOrientedBox(a);
    const OrientedBox boxB = MakeOrientedBox(b);
    const Vec2 between = Subtract(boxA.centre, boxB.centre); // from B to A
    const std::array<Vec2, 4> axes = {boxA.axisX, boxA.axisY, boxB.axisX, boxB.axisY};

    float bestOverlap = 1e13f;
    Vec2 bestAxis{0.0f, 0.0f};
    for (const Vec2& axis : axes)
    {
        const float distance = std::fabs(Dot(between, axis));
        const float reach = std::fabs(Dot(boxA.halfX, axis)) + std::fabs(Dot(boxA.halfY, axis)) +
                            std::fabs(Dot(boxB.halfX, axis)) + std::fabs(Dot(boxB.halfY, axis));
        if (distance > reach)
            return false;
        const float overlap = reach - distance;
        if (overlap < bestOverlap)
        {
            bestOverlap = overlap;
            bestAxis = axis;
        }
    }
    if (contact == nullptr)
        return true;

    contact->normal = Dot(between, bestAxis) > 0.0f ? Scale(bestAxis, -1.0f) : bestAxis;
    contact->penetration = bestOverlap;
    Vec2 point;
    if (FirstCornerInside(OrientedCorners(boxA), b, point) ||
        FirstCornerInside(OrientedCorners(boxB), a, point))
        contact->point = point;
    return true;
}
