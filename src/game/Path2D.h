#pragma once
#include "basictypes/Vec2.h"
#include "game/Animator.h"

#include <array>
#include <cstdint>
#include <vector>

// One timed point of a Path2D.
struct PathPoint
{
    float time = 0.0f; // seconds from the start of the path
    Vec2 position;     // relative to the path's Offset
};

// Moves its object along a list of timed points, looping or going back and
// forth. The points are relative to where the object was placed (Offset, taken
// at Initialize); segments between points are linear in time.
//
// The enemy states rewrite a path at run time (clear Points, set Offset and
// Time, AddPoint twice) and read Time, Direction and Evaluate.
class Path2D : public Animator
{
public:
    ZENTRIK_TYPE(Path2D, Animator)

    // Joins the ticked list, restarts the path at time 0, takes the owner's
    // local position as Offset and gives an empty path the point (0, (0, 0)).
    void Initialize() override;
    // While Moving and active: advances Time by the frame time in Direction,
    // puts the owner at Evaluate(Time) + Offset and turns or wraps at the ends.
    // A path without points does nothing.
    void Update() override;
    // "PingPong" and "PointArray" (null for an empty path).
    void ToJson(nlohmann::json& out) const override;
    // Appends the points of "PointArray" to Points; both keys must be present.
    void FromJson(const nlohmann::json& in) override;
    // The editor panel: the remove button (no undo record), the overlay,
    // the points with their fields and remove buttons, the "Add new point"
    // row and "PingPong".
    void Inspect() override;
    // The editor's overlay of the points as white squares joined in order,
    // over the owner's world position. Space held over a point drags it to
    // the mouse until Space is released; P held appends a point one second
    // and 10 units after the last, every frame. The keys do nothing while a
    // GUI text field is being edited.
    void DrawOverlay();

    // The position at `time`, without Offset: the first point's before (or at)
    // the start, the last point's at or after the end, linear in between;
    // (0, 0) without points.
    Vec2 Evaluate(float time) const;
    // Appends one point; nothing sorts the list.
    void AddPoint(float time, Vec2 position);

    std::vector<PathPoint> Points; // in the order added; times expected to rise
    float Time = 0.0f;             // current time along the path, seconds
    bool Moving = true;            // Update moves the object only while true
    bool PingPong = true;          // turn at the ends instead of wrapping to 0
    std::int32_t Direction = 1;    // +1 forward, -1 backward
    Vec2 Offset;                   // added to every evaluated point
    static constexpr int kNoPoint = -1;

    int DraggedPoint = kNoPoint;     // index into Points of the dragged point; kNoPoint for none
    std::array<float, 3> NewPoint{}; // x, y, time of the inspector's "Add new point" row
};
