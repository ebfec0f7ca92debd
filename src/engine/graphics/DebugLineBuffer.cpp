/*
 * Keeps a fixed-size line queue per space in one map built on first use, and queues the origin
 * marker through the GraphicsManager like other lines.
 */
#include "graphics/DebugLineBuffer.h"

#include "graphics/GraphicsManager.h"

GLuint gDebugLineVAO = 0;
GLuint gDebugLineVBO = 0;

bool DebugLineBuffer::Append(const DebugLineVertex& from, const DebugLineVertex& to)
{
    // The count grows by two, so it stays even: at 8190 one more segment fits exactly, at 8192 the
    // next is refused.
    if (mCount + 2 > kDebugLineMaxVertices)
        return false;
    mVertices[mCount] = from;
    mVertices[mCount + 1] = to;
    mCount += 2;
    return true;
}

DebugLineMap& gDebugLines()
{
    static DebugLineMap lines;
    return lines;
}

DebugLineBuffer& DebugLinesOf(const ZGameObject* space)
{
    // Indexing inserts a missing queue; adding other spaces later leaves this reference valid,
    // erasing this space ends it.
    return gDebugLines()[space];
}

void RemoveDebugLines(const ZGameObject* space)
{
    gDebugLines().erase(space);
}

void ClearDebugLines()
{
    for (auto& [space, buffer] : gDebugLines())
        buffer.mCount = 0;
}

namespace
{
void QueueSquare(GraphicsManager& graphics, float half, Vec4 color)
{
    const Vec3 corners[4] = {
        {-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0}};
    // The modulo closes the outline: i = 3 joins corner 3 to corner 0.
    for (int i = 0; i < 4; ++i)
        graphics.AddDebugLine(corners[i], corners[(i + 1) % 4], color, nullptr, nullptr);
}
} // namespace

void DrawDebugAxes()
{
    GraphicsManager& graphics = *GraphicsManager::GetInstance();
    const Vec4 white{1, 1, 1, 1};
    for (const Vec3 end :
         {Vec3{100, 100, 0}, Vec3{-100, 100, 0}, Vec3{-100, -100, 0}, Vec3{100, -100, 0}})
        graphics.AddDebugLine({0, 0, 0}, end, white, nullptr, nullptr);
    QueueSquare(graphics, 50, {1, 0.5f, 0, 0.5f});
    QueueSquare(graphics, 100, {0, 0.5f, 1, 0.5f});
}
