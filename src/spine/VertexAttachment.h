#pragma once
#include "spine/Attachment.h"

#include <vector>

namespace spine
{

class Slot;

// An attachment made of vertices: unweighted (x, y pairs in the slot bone's
// space) or weighted (per vertex: bone count, then per bone its skeleton
// bone index in `bones` and bindX, bindY, weight in `vertices`).
class VertexAttachment : public Attachment
{
public:
    using Attachment::Attachment;

    // World positions of `count` floats of vertices from `start`, with the
    // slot's deform offsets applied when the slot has them.
    void ComputeWorldVertices(const Slot& slot, int start, int count, float* out, int offset,
                              int stride) const;

    bool IsWeighted() const { return !bones.empty(); }
    int GetWorldVerticesLength() const { return worldVerticesLength; }
    // Floats of a slot deform for this attachment. Unweighted: the deformed
    // local x, y of every vertex, used instead of `vertices`. Weighted: one
    // dx, dy per (vertex, bone) entry in the order of `vertices`, added to
    // that entry's bindX, bindY. A deform of another length is ignored.
    int GetDeformLength() const
    {
        return static_cast<int>(IsWeighted() ? vertices.size() / 3 * 2 : vertices.size());
    }

    // For weighted meshes: per vertex the count followed by that many bone
    // indexes. Empty when unweighted.
    std::vector<int> bones;
    std::vector<float> vertices;
    int worldVerticesLength = 0; // floats: 2 per vertex
    // Attachment whose deform keys apply to this one (itself, or the parent
    // of a linked mesh).
    VertexAttachment* timelineAttachment = this;
};

} // namespace spine
