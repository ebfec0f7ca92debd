#include "game/Guide.h"

#include "core/ObjectPlacement.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "game/AnimatorMGR.h"
#include "game/Path2D.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <imgui.h>
#include <nlohmann/json.hpp>

namespace
{
// The "Path Object" field's buffer, terminator included.
constexpr std::size_t kPathObjectBytes = 32;

// The player counts as on the guide within this distance.
constexpr float kCatchUpDistance = 0.01f;
// Closer than this to its target the guide stands still.
constexpr float kArrivedDistance = 0.02f;
// The share of the remaining way covered per step.
constexpr float kEasing = 0.1f;

float Distance(Vec2 a, Vec2 b)
{
    const Vec2 d = Subtract(a, b);
    return std::sqrt(Dot(d, d));
}

// The index after `index` among `count` points, wrapping to the first. Also
// sound for an index left out of range by a path that lost points.
std::int32_t NextIndex(std::int32_t index, std::size_t count)
{
    const auto n = static_cast<std::int64_t>(count);
    return static_cast<std::int32_t>(((static_cast<std::int64_t>(index) + 1) % n + n) % n);
}
} // namespace

void Guide::Initialize()
{
    AnimatorMGR::GetInstance()->Register(this);
    Player = gObjectManager.FindByName("player_1");

    ZGameObject* space = mOwner != nullptr ? mOwner->mSpace : nullptr;
    PathObject = space != nullptr ? space->FindDescendantByName(PathObjectName.c_str()) : nullptr;
    if (PathObject == nullptr)
    {
        std::printf("Guide: coultn' find path opbject\n");
        return;
    }
    TargetPath = PathObject->GetExactComponent<Path2D>();
    if (TargetPath == nullptr)
    {
        std::printf("Guide: Can't find the path component on object\n");
        return;
    }
    TargetPath->Moving = false;
}

void Guide::Update()
{
    if (TargetPath != nullptr && TargetPath->Points.size() >= 2)
        FollowPath();
}

void Guide::FollowPath()
{
    if (mOwner == nullptr || mOwner->mTransform == nullptr || PathObject->mTransform == nullptr)
        return;
    const std::vector<PathPoint>& points = TargetPath->Points;

    if (Player != nullptr && Player->mTransform != nullptr &&
        Distance(WorldPosition(*mOwner), WorldPosition(*Player)) <= kCatchUpDistance)
        CurrentIndex = NextIndex(CurrentIndex, points.size());

    const PathPoint& next =
        points[static_cast<std::size_t>(NextIndex(CurrentIndex, points.size()))];
    const Vec2 target = Add(next.position, LocalPosition(*PathObject));
    const Vec2 here = LocalPosition(*mOwner);
    if (Distance(here, target) >= kArrivedDistance)
    {
        const Vec2 moved = Add(here, Scale(Subtract(target, here), kEasing));
        mOwner->mTransform->mLocal.positionX = moved.x;
        mOwner->mTransform->mLocal.positionY = moved.y;
    }
}

void Guide::ToJson(nlohmann::json& out) const
{
    out["PathObjectName"] = PathObjectName;
}

void Guide::FromJson(const nlohmann::json& in)
{
    PathObjectName = in.at("PathObjectName").get<std::string>();
}

void Guide::Inspect()
{
    ImGui::TextUnformatted("Guide");
    char name[kPathObjectBytes] = {};
    std::strncpy(name, PathObjectName.c_str(), kPathObjectBytes - 1);
    if (ImGui::InputText("Path Object", name, kPathObjectBytes))
        PathObjectName = name;
}
