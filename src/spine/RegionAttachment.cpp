/*
 * Turns a rectangle's placement and atlas region into four corner positions and matching page UVs.
 * UpdateRegion caches both in bone space and page space, and ComputeWorldVertices then only
 * applies the bone's matrix to the cached corners. A change to the region or placement therefore
 * shows up only after UpdateRegion has run again.
 */
#include "spine/RegionAttachment.h"

#include "spine/Atlas.h"
#include "spine/Bone.h"

#include <cmath>
#include <numbers>

namespace spine
{

namespace
{

// Sizes of the image as the packer saw it: the packed rectangle (upright),
// the whitespace cut at the left and bottom, and the size before cutting.
struct ImageFrame
{
    float packedWidth, packedHeight;
    float offsetX, offsetY;
    float originalWidth, originalHeight;
};

ImageFrame FrameOf(const AtlasRegion* region, float width, float height)
{
    if (region == nullptr || region->width <= 0 || region->height <= 0)
    {
        // With no usable region, the attachment's own size stands in for the image, so the
        // rectangle is neither shrunk nor shifted.
        return {width, height, 0.0f, 0.0f, width, height};
    }
    const auto packedWidth = static_cast<float>(region->width);
    const auto packedHeight = static_cast<float>(region->height);
    // A region read without "orig"/"offsets" was not stripped.
    const float originalWidth =
        region->originalWidth > 0 ? static_cast<float>(region->originalWidth) : packedWidth;
    const float originalHeight =
        region->originalHeight > 0 ? static_cast<float>(region->originalHeight) : packedHeight;
    return {packedWidth,
            packedHeight,
            static_cast<float>(region->offsetX),
            static_cast<float>(region->offsetY),
            originalWidth,
            originalHeight};
}

// A zero size gives 0 here, which keeps infinities and NaN out of the corner offsets.
float SafeRatio(float numerator, float denominator)
{
    return denominator != 0.0f ? numerator / denominator : 0.0f;
}

} // namespace

void RegionAttachment::UpdateRegion()
{
    const ImageFrame frame = FrameOf(region, width, height);
    // Attachment units per original image pixel.
    const float unitX = SafeRatio(width, frame.originalWidth) * scaleX;
    const float unitY = SafeRatio(height, frame.originalHeight) * scaleY;
    // Width 100 over an original 50 pixels gives 2 units per pixel at scale 1. With 40 packed
    // pixels and 5 cut at the left, the left edge is -50 + 10 = -40 and the right edge -40 + 80 =
    // 40.
    const float left = -width / 2.0f * scaleX + frame.offsetX * unitX;
    const float bottom = -height / 2.0f * scaleY + frame.offsetY * unitY;
    const float right = left + frame.packedWidth * unitX;
    const float top = bottom + frame.packedHeight * unitY;

    const float radians = rotation * std::numbers::pi_v<float> / 180.0f;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    const float corners[8] = {left, bottom, left, top, right, top, right, bottom};
    for (int i = 0; i < 8; i += 2)
    {
        const float cx = corners[i];
        const float cy = corners[i + 1];
        // Corners are already scaled; they turn about the attachment's own origin first and are
        // then moved by x and y.
        mOffset[static_cast<std::size_t>(i)] = x + cx * cosine - cy * sine;
        mOffset[static_cast<std::size_t>(i + 1)] = y + cx * sine + cy * cosine;
    }

    float u = 0.0f;
    float v = 0.0f;
    float u2 = 1.0f;
    float v2 = 1.0f;
    bool rotated = false;
    if (region != nullptr)
    {
        u = region->u;
        v = region->v;
        u2 = region->u2;
        v2 = region->v2;
        rotated = region->degrees == 90;
    }
    // The page stores a rotated image turned a quarter counter-clockwise, so
    // the image's bottom-left lands on the page's bottom-right.
    if (rotated)
    {
        mUVs = {u2, v2, u, v2, u, v, u2, v};
    }
    else
    {
        // Pairs follow the corner order BL, UL, UR, BR. Page v grows downwards, so the bottom
        // corners take v2.
        mUVs = {u, v2, u, v, u2, v, u2, v2};
    }
}

void RegionAttachment::ComputeWorldVertices(const Bone& bone, float* out, int offset,
                                            int stride) const
{
    if (out == nullptr)
    {
        return;
    }
    for (int corner = 0; corner < 4; ++corner)
    {
        const float ox = mOffset[static_cast<std::size_t>(corner * 2)];
        const float oy = mOffset[static_cast<std::size_t>(corner * 2 + 1)];
        // Offset and stride count floats, not vertices: with offset 2 and stride 8 the last corner
        // goes to out[26] and out[27], and the floats between corners are left untouched.
        float* vertex = out + offset + corner * stride;
        vertex[0] = bone.a * ox + bone.b * oy + bone.worldX;
        vertex[1] = bone.c * ox + bone.d * oy + bone.worldY;
    }
}

} // namespace spine
