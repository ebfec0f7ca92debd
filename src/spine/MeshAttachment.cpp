#include "spine/MeshAttachment.h"

#include "spine/Atlas.h"

namespace spine
{

namespace
{

// Image UVs (0..1 over the original image, v down) to 0..1 over the packed
// rectangle, undoing the whitespace cut at the left and the top.
void ToPackedSpace(const AtlasRegion& region, float& s, float& t)
{
    if (region.width <= 0 || region.height <= 0 || region.originalWidth <= 0 ||
        region.originalHeight <= 0)
    {
        return;
    }
    const auto packedWidth = static_cast<float>(region.width);
    const auto packedHeight = static_cast<float>(region.height);
    const auto originalWidth = static_cast<float>(region.originalWidth);
    const auto originalHeight = static_cast<float>(region.originalHeight);
    const float cutTop = originalHeight - packedHeight - static_cast<float>(region.offsetY);
    s = (s * originalWidth - static_cast<float>(region.offsetX)) / packedWidth;
    t = (t * originalHeight - cutTop) / packedHeight;
}

} // namespace

void MeshAttachment::UpdateRegion()
{
    uvs = regionUVs;
    if (region == nullptr)
    {
        return;
    }
    const bool rotated = region->degrees == 90;
    const float du = region->u2 - region->u;
    const float dv = region->v2 - region->v;
    for (std::size_t i = 0; i + 1 < uvs.size(); i += 2)
    {
        float s = regionUVs[i];
        float t = regionUVs[i + 1];
        ToPackedSpace(*region, s, t);
        if (rotated)
        {
            // Turned a quarter counter-clockwise: image right is page up.
            uvs[i] = region->u + t * du;
            uvs[i + 1] = region->v2 - s * dv;
        }
        else
        {
            uvs[i] = region->u + s * du;
            uvs[i + 1] = region->v + t * dv;
        }
    }
}

} // namespace spine
