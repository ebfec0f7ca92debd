#pragma once
// An indexed mesh on the GPU: the owner fills mVertices, uploads them, and
// draws them as lines or triangles.
#include "basictypes/Vec2.h"
#include "basictypes/Vec3.h"
#include "core/IBase.h"

#include <GL/glew.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// The GPU vertex format of meshes, text and skeletons: 36 bytes, tightly
// packed; attributes 0 (position), 1 (uv) and 2 (colour).
struct ModelVertex
{
    Vec3 position; // byte 0
    Vec2 uv;       // byte 12
    Vec4 color;    // byte 20: r, g, b, a
};
static_assert(sizeof(ModelVertex) == 36);
static_assert(offsetof(ModelVertex, uv) == 12);
static_assert(offsetof(ModelVertex, color) == 20);

// Indices are 16-bit, so a mesh holds at most 65,536 vertices.
class Model : public IBase
{
public:
    ZENTRIK_TYPE(Model, IBase)

    // Creates the vertex array and both buffers (the array stays bound).
    Model();
    // Deletes its own vertex array and buffers.
    ~Model() override;
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    void CreateBuffers();
    // Sends all of mVertices with the index list 0..n-1; replaces what an
    // earlier call sent. Does nothing without a vertex array.
    void Upload();
    // Binds the vertex array and both buffers. Does nothing without a vertex
    // array.
    void Bind();
    // Draws as many vertices as mVertices holds now, so the owner keeps the
    // array and the uploaded buffers in step. The polygon mode it sets stays
    // set afterwards.
    void Draw();

    std::int32_t mDrawMode = 2;         // 1 lines, 2 triangles; others draw nothing
    std::vector<ModelVertex> mVertices; // the mesh, filled by the owner
    std::int32_t mPolygonMode = 0;      // 0 filled, 1 outlines; others leave the mode alone
    GLuint mVAO = 0;
    GLuint mVBO = 0;
    GLuint mEBO = 0; // 16-bit indices
};
