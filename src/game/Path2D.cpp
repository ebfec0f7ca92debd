#include "game/Path2D.h"

#include "core/FrameRateController.h"
#include "core/JsonChecks.h"
#include "core/JsonValues.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "game/AnimatorMGR.h"

#include <cstddef>
#include <limits>
#include <nlohmann/json.hpp>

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

void Path2D::Inspect() {}
