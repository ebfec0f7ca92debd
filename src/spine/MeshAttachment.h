#pragma once
#include "spine/Color.h"
#include "spine/VertexAttachment.h"

#include <cstdint>
#include <string>
#include <vector>

namespace spine
{

struct AtlasRegion;

// A textured triangle mesh.
class MeshAttachment : public VertexAttachment
{
public:
    using VertexAttachment::VertexAttachment;
    AttachmentType GetType() const override { return AttachmentType::Mesh; }

    // Page UVs from the region UVs and the atlas region; run after either.
    void UpdateRegion();

    AtlasRegion* GetRegion() const { return region; }
    const std::vector<float>& GetUVs() const { return uvs; }
    const std::vector<std::uint16_t>& GetTriangles() const { return triangles; }
    Color& GetColor() { return color; }

    std::string path;
    std::vector<float> regionUVs; // 0..1 over the image, as exported
    std::vector<float> uvs;       // on the atlas page
    std::vector<std::uint16_t> triangles;
    int hullLength = 0; // floats of the outline vertices, which come first (2 per vertex)
    float width = 0.0f;
    float height = 0.0f;
    Color color;
    AtlasRegion* region = nullptr;
    MeshAttachment* parentMesh = nullptr; // for a linked mesh
};

} // namespace spine
