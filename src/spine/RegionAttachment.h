#pragma once
#include "spine/Attachment.h"
#include "spine/Color.h"

#include <array>

namespace spine
{

class Bone;
struct AtlasRegion;

// A textured rectangle placed on a bone.
class RegionAttachment : public Attachment
{
public:
    using Attachment::Attachment;
    AttachmentType GetType() const override { return AttachmentType::Region; }

    // Corner offsets in bone space and corner UVs from the region and the
    // placement values; run after either changes.
    void UpdateRegion();

    // Four corners BL, UL, UR, BR of the rectangle, in the bone's world
    // space: out[offset], out[offset + 1], then every `stride` floats.
    void ComputeWorldVertices(const Bone& bone, float* out, int offset, int stride) const;

    AtlasRegion* GetRegion() const { return region; }
    // Page UVs of the corners in the same order as the world vertices.
    const std::array<float, 8>& GetUVs() const { return mUVs; }
    const std::array<float, 8>& GetOffset() const { return mOffset; }
    Color& GetColor() { return color; }

    std::string path; // region lookup key
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float width = 32.0f;
    float height = 32.0f;
    Color color;
    AtlasRegion* region = nullptr;

private:
    std::array<float, 8> mOffset{};
    std::array<float, 8> mUVs{};
};

} // namespace spine
