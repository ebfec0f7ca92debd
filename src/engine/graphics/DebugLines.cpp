// The GraphicsManager's debug-line operations: queueing (no GL) and drawing.
#include "graphics/DebugLineBuffer.h"
#include "graphics/GraphicsManager.h"
#include "physics/Mat3.h"

#include <cmath>

void GraphicsManager::AddDebugLine2D(Vec2 from, Vec2 to, Vec4 color, const ZGameObject* space)
{
    DebugLinesOf(space).Append({{from.x, from.y, 0}, color}, {{to.x, to.y, 0}, color});
}

void GraphicsManager::AddDebugLine(Vec3 from, Vec3 to, Vec4 color, const Mat3* matrix,
                                   const ZGameObject* space)
{
    if (matrix != nullptr)
    {
        // The matrix acts on x and y alone; each end keeps its own z.
        const Vec2 a = TransformPoint(*matrix, {from.x, from.y});
        const Vec2 b = TransformPoint(*matrix, {to.x, to.y});
        from = {a.x, a.y, from.z};
        to = {b.x, b.y, to.z};
    }
    DebugLinesOf(space).Append({from, color}, {to, color});
}

void GraphicsManager::AddDebugArc(Vec3 center, float radius, Vec4 color, float startAngle,
                                  float endAngle, const ZGameObject* space)
{
    constexpr int kSegments = 50;
    const float step = (endAngle - startAngle) / kSegments;
    // An end angle below the start queues nothing: from 1 to 0 the step is -0.02, and 0.02 < 1
    // returns. Equal angles pass and queue 50 segments of no length.
    if (endAngle - step < startAngle)
        return;
    const auto point = [&](float angle)
    {
        return Vec3{center.x + radius * std::cos(angle), center.y + radius * std::sin(angle),
                    center.z * (1 + radius)};
    };
    // Angles are computed from k, not summed, so rounding does not build up and each segment
    // starts where the last one ended. An arc takes 100 vertices; in a nearly full queue its last
    // segments are dropped.
    for (int k = 0; k < kSegments; ++k)
        AddDebugLine(point(startAngle + static_cast<float>(k) * step),
                     point(startAngle + static_cast<float>(k + 1) * step), color, nullptr, space);
}
