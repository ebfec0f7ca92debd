/*
 * Turns an attachment's stored vertices into world-space x, y pairs in a caller's buffer. One path
 * maps local pairs through the slot's bone. The other walks `bones`, `vertices` and the slot's
 * deform in step, summing the weighted result of the bones that hold each vertex. Nothing is
 * cached, so the bones' world matrices must be current before the call.
 */
#include "spine/VertexAttachment.h"

#include "spine/Bone.h"
#include "spine/Skeleton.h"
#include "spine/Slot.h"

#include <algorithm>

namespace spine
{

namespace
{

struct WorldPoint
{
    float x, y;
};

WorldPoint ToWorld(const Bone& bone, float x, float y)
{
    return {bone.a * x + bone.b * y + bone.worldX, bone.c * x + bone.d * y + bone.worldY};
}

} // namespace

void VertexAttachment::ComputeWorldVertices(const Slot& slot, int start, int count, float* out,
                                            int offset, int stride) const
{
    if (out == nullptr || start < 0 || count <= 0)
    {
        return;
    }
    const std::vector<float>& deform = slot.GetDeform();
    // With the length matched, an index that is valid in `vertices` has its counterpart in the
    // deform, so the loops below need no separate bounds check for it.
    const bool deformed = !deform.empty() && static_cast<int>(deform.size()) == GetDeformLength();
    float* target = out + offset;

    if (!IsWeighted())
    {
        const std::vector<float>& local = deformed ? deform : vertices;
        const Bone& bone = slot.GetBone();
        // The end is cut to the stored floats and a lone last float is dropped. With start 2,
        // count 5 and 8 floats, end is 7, so the pairs at 2 and 4 are written and the one at 6 is
        // not.
        const auto end = std::min(static_cast<std::size_t>(start) + static_cast<std::size_t>(count),
                                  local.size());
        for (auto v = static_cast<std::size_t>(start); v + 1 < end; v += 2, target += stride)
        {
            const WorldPoint point = ToWorld(bone, local[v], local[v + 1]);
            target[0] = point.x;
            target[1] = point.y;
        }
        return;
    }

    const auto& skeletonBones = slot.GetSkeleton().GetBones();
    std::size_t v = 0; // into `bones`
    std::size_t b = 0; // into `vertices`, 3 floats per entry
    // The records vary in length, so reaching `start` means walking them. With `bones` {2, 0, 1,
    // 1, 3, ...} and start 4, two vertices are skipped: v goes to 3 then 5, b to 6 then 9, f to 4
    // then 6.
    std::size_t f = 0; // into `deform`, 2 floats per entry
    // Skip the vertices before `start`.
    for (int skipped = 0; skipped < start / 2 && v < bones.size(); ++skipped)
    {
        const auto n = static_cast<std::size_t>(std::max(bones[v], 0));
        v += n + 1;
        b += n * 3;
        f += n * 2;
    }
    for (int written = 0; written < count / 2 && v < bones.size(); ++written, target += stride)
    {
        // A negative count is taken as 0; such a vertex still fills its slot in the output, with
        // (0, 0).
        const auto n = static_cast<std::size_t>(std::max(bones[v++], 0));
        float wx = 0.0f;
        float wy = 0.0f;
        // The cursors advance in the loop header, so an entry skipped by `continue` adds nothing
        // but keeps all three arrays aligned for the next one.
        for (std::size_t i = 0; i < n && v < bones.size(); ++i, ++v, b += 3, f += 2)
        {
            const int boneIndex = bones[v];
            if (boneIndex < 0 || static_cast<std::size_t>(boneIndex) >= skeletonBones.size() ||
                b + 2 >= vertices.size())
            {
                continue;
            }
            float bindX = vertices[b];
            float bindY = vertices[b + 1];
            if (deformed)
            {
                // The offset belongs to this bone's bind position, so it must be added before the
                // bone's matrix is applied.
                bindX += deform[f];
                bindY += deform[f + 1];
            }
            const float weight = vertices[b + 2];
            const WorldPoint point =
                ToWorld(*skeletonBones[static_cast<std::size_t>(boneIndex)], bindX, bindY);
            wx += point.x * weight;
            wy += point.y * weight;
        }
        target[0] = wx;
        target[1] = wy;
    }
}

} // namespace spine
