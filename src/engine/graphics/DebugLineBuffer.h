#pragma once
// Debug lines: coloured segments that scripts, the editor and main queue per
// space during a frame; every camera pass of a space draws its queue, and all
// queues are emptied after the frame.
#include "basictypes/Vec3.h"

#include <GL/glew.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>

class ZGameObject;

constexpr std::size_t kDebugLineMaxVertices = 8192;
constexpr std::size_t kDebugLineVertexBytes = 28;

// One end of a segment, as the GPU reads it (attribute 0 position, 1 colour).
struct DebugLineVertex
{
    Vec3 position;
    Vec4 color; // r, g, b, a
};
static_assert(sizeof(DebugLineVertex) == kDebugLineVertexBytes);

// The queue of one space: two consecutive vertices form a segment.
struct DebugLineBuffer
{
    // Queues one segment; a segment that no longer fits is dropped, so the
    // buffer is never written past its end. False when dropped.
    bool Append(const DebugLineVertex& from, const DebugLineVertex& to);

    std::array<DebugLineVertex, kDebugLineMaxVertices> mVertices{};
    std::uint32_t mCount = 0; // vertices queued, 0 to 8192
};

// The queues by space; the null key is the queue of no space. A space's queue
// is made, empty, the first time it is named, and goes with the space.
using DebugLineMap = std::map<const ZGameObject*, DebugLineBuffer>;
DebugLineMap& gDebugLines();
DebugLineBuffer& DebugLinesOf(const ZGameObject* space);
void RemoveDebugLines(const ZGameObject* space);
// Empties every queue (after the last camera of a frame).
void ClearDebugLines();

// The GPU side: one vertex array and buffer from which every space's lines
// are drawn. Made with the window, never deleted.
extern GLuint gDebugLineVAO;
extern GLuint gDebugLineVBO;

// Queues the origin marker into the queue of no space, which only a camera
// without a space draws.
void DrawDebugAxes();
