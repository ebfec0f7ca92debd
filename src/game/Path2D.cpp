#include "game/Path2D.h"

#include "core/FrameRateController.h"
#include "core/JsonChecks.h"
#include "core/JsonValues.h"
#include "core/ObjectPlacement.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "game/AnimatorMGR.h"
#include "game/ScriptPanel.h"
#include "graphics/GraphicsManager.h"

#include <cmath>
#include <cstddef>
#include <imgui.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace
{
TransformComp* OwnerTransform(const IComp& component)
{
    return component.mOwner != nullptr ? component.mOwner->mTransform : nullptr;
}

Vec2 Lerp(Vec2 from, Vec2 to, float u)
{
    return {(1.0f - u) * from.x + u * to.x, (1.0f - u) * from.y + u * to.y};
}

constexpr Vec4 kPointColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Vec2 kPointHalfSize{0.25f, 0.25f};
constexpr float kGrabDistance = 0.125f; // the mouse takes a point this close in x and y
constexpr float kAppendedTimeStep = 1.0f;
constexpr Vec2 kAppendedOffset{10.0f, 0.0f};

bool Near(Vec2 a, Vec2 b, float distance)
{
    return std::fabs(a.x - b.x) <= distance && std::fabs(a.y - b.y) <= distance;
}

// The first point with the time of point `index`; `index` itself when its
// time equals none (a NaN).
std::size_t FirstWithTimeOf(const std::vector<PathPoint>& points, std::size_t index)
{
    for (std::size_t i = 0; i < points.size(); ++i)
        if (points[i].time == points[index].time)
            return i;
    return index;
}

// The fields and the remove button of point `index`; true when it was removed.
bool DrawPointRow(std::vector<PathPoint>& points, std::size_t index)
{
    const std::string number = std::to_string(index + 1);
    PathPoint& point = points[index];
    float position[2] = {point.position.x, point.position.y};
    if (FiniteInputFloats((" Pos of path with index" + number).c_str(), position, 2, "%.3f"))
        point.position = {position[0], position[1]};
    FiniteInputFloat((" Time of path with index" + number).c_str(), point.time, 0.0f, 0.0f, "%.3f");
    ImGui::PushID(static_cast<int>(index));
    const bool remove = ImGui::Button("Remove");
    ImGui::PopID();
    if (remove)
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(FirstWithTimeOf(points, index)));
    return remove;
}
} // namespace

void Path2D::Initialize()
{
    AnimatorMGR::GetInstance()->Register(this);
    Time = 0.0f;
    // The points are relative to where the level placed the object.
    if (TransformComp* transform = OwnerTransform(*this))
        Offset = {transform->mLocal.positionX, transform->mLocal.positionY};
    if (Points.empty())
        AddPoint(0.0f, {0.0f, 0.0f});
}

void Path2D::Update()
{
    // Only the inspector can empty a path; with no end to turn at it stands.
    if (!Moving || !mActive || Points.empty())
        return;
    const float dt = static_cast<float>(FrameRateController::GetInstance()->mDeltaTime);
    Time += dt * static_cast<float>(Direction);

    // Both blocks: the world block of a top-level object is not recomputed.
    const Vec2 p = Add(Evaluate(Time), Offset);
    if (TransformComp* transform = OwnerTransform(*this))
    {
        transform->mWorld.positionX = p.x;
        transform->mWorld.positionY = p.y;
        transform->mLocal.positionX = p.x;
        transform->mLocal.positionY = p.y;
    }

    if (Time > Points.back().time)
    {
        if (PingPong)
            Direction = -1;
        else
        {
            Time = 0.0f;
            Direction = 1;
        }
    }
    if (PingPong && Time <= 0.0f)
        Direction = 1;
}

Vec2 Path2D::Evaluate(float time) const
{
    if (Points.empty())
        return {0.0f, 0.0f};
    if (Points.size() == 1 || time <= 0.0f || time < Points.front().time)
        return Points.front().position;
    if (time >= Points.back().time)
        return Points.back().position;
    for (std::size_t i = 1; i < Points.size(); ++i)
    {
        const PathPoint& next = Points[i];
        if (next.time > time)
        {
            const PathPoint& previous = Points[i - 1];
            const float u = (time - previous.time) / (next.time - previous.time);
            return Lerp(previous.position, next.position, u);
        }
    }
    // Only a NaN time gets here (no point is later than it): it has no place
    // on the path and stays a NaN for the caller to see.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    return {nan, nan};
}

void Path2D::AddPoint(float time, Vec2 position)
{
    Points.push_back({time, position});
}

void Path2D::ToJson(nlohmann::json& out) const
{
    out["PingPong"] = PingPong;
    nlohmann::json points = nullptr;
    for (const PathPoint& point : Points)
        points.push_back(Vec2TToJson({point.position.x, point.position.y, point.time}));
    out["PointArray"] = points;
}

void Path2D::FromJson(const nlohmann::json& in)
{
    PingPong = in.at("PingPong").get<bool>();
    for (const nlohmann::json& entry : RequireArrayOrNull(in.at("PointArray")))
    {
        const Vec2T point = Vec2TFromJson(entry);
        AddPoint(point.t, {point.x, point.y});
    }
}

void Path2D::Inspect()
{
    ImGui::TextUnformatted("PathComponent");
    if (ImGui::Button("Remove Path"))
    {
        RemoveUnrecorded();
        return;
    }
    DrawOverlay();

    if (ImGui::TreeNode("Points"))
    {
        for (std::size_t i = 0; i < Points.size(); ++i)
            if (DrawPointRow(Points, i))
            {
                // The indices after the removed point have moved.
                DraggedPoint = kNoPoint;
                break;
            }
        if (ImGui::TreeNode("Add new point"))
        {
            FiniteInputFloats("X,Y,Time", NewPoint.data(), 3, "%.3f");
            if (ImGui::Button("Add"))
            {
                AddPoint(NewPoint[2], {NewPoint[0], NewPoint[1]});
                DraggedPoint = kNoPoint;
            }
            ImGui::TreePop();
        }
        ImGui::TreePop();
    }
    ImGui::Checkbox("PingPong", &PingPong);
}

void Path2D::DrawOverlay()
{
    if (mOwner == nullptr || mOwner->mTransform == nullptr)
        return;
    const Vec2 base = WorldPosition(*mOwner);
    const Vec2 mouse = MouseInSpace(*mOwner);
    const bool released = PanelKeyReleased(kDragKey);
    const bool dragging = PanelKeyDown(kDragKey);
    GraphicsManager* graphics = GraphicsManager::GetInstance();

    for (std::size_t i = 0; i < Points.size(); ++i)
    {
        const Vec2 q = Add(base, Points[i].position);
        DrawDebugBox(q, kPointHalfSize, kPointColor, mOwner->mSpace);
        if (i + 1 < Points.size())
            graphics->AddDebugLine2D(q, Add(base, Points[i + 1].position), kPointColor,
                                     mOwner->mSpace);
        if (released)
            DraggedPoint = kNoPoint;
        if (!dragging)
            continue;
        if (Near(mouse, q, kGrabDistance))
            DraggedPoint = static_cast<int>(i);
        const Vec2 moved = Subtract(mouse, base);
        // A camera whose view is not finite gives no point to put it at.
        if (DraggedPoint >= 0 && static_cast<std::size_t>(DraggedPoint) < Points.size() &&
            IsFinite(moved))
            Points[static_cast<std::size_t>(DraggedPoint)].position = moved;
    }

    // An emptied path has no last point to continue from.
    if (PanelKeyDown(kAddPointKey) && !Points.empty())
    {
        const PathPoint last = Points.back();
        AddPoint(last.time + kAppendedTimeStep, Add(last.position, kAppendedOffset));
    }
}
