/*
 * Keeps a list of vertices in memory and mirrors it in a GL vertex array with a vertex and an
 * element buffer. The constructor makes the GL names, Upload fills the buffers and records the
 * attribute layout, and Draw binds them and issues one indexed call. With no GL context at
 * construction the names stay 0, which Bind and Upload take as a sign to do nothing.
 */
#include "graphics/Model.h"

#include "graphics/GLCheck.h"

#include <numeric>

namespace
{
void PointAttribute(GLuint location, GLint components, std::size_t offset)
{
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, sizeof(ModelVertex),
                          reinterpret_cast<const void*>(offset));
}
} // namespace

Model::Model()
{
    CreateBuffers();
}

Model::~Model()
{
    mVertices.clear();
    // The names can be deleted only through a live context, so without one just the vertices are
    // released.
    if (!GLContextReady())
        return;
    glDeleteBuffers(1, &mEBO);
    glDeleteBuffers(1, &mVBO);
    glDeleteVertexArrays(1, &mVAO);
}

void Model::CreateBuffers()
{
    if (!GLContextReady())
        return;
    glGenVertexArrays(1, &mVAO);
    glBindVertexArray(mVAO);
    glGenBuffers(1, &mVBO);
    glGenBuffers(1, &mEBO);
}

void Model::Bind()
{
    if (mVAO == 0)
        return;
    glBindVertexArray(mVAO);
    glBindBuffer(GL_ARRAY_BUFFER, mVBO);
    // The element buffer binding is stored in the bound vertex array, so the array has to be bound
    // first.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mEBO);
    CHECK_GL_ERROR();
}

void Model::Upload()
{
    if (mVAO == 0)
        return;
    Bind();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mVertices.size() * sizeof(ModelVertex)),
                 mVertices.data(), GL_STATIC_DRAW);
    CHECK_GL_ERROR();

    // Each pointer call records the buffer bound to GL_ARRAY_BUFFER at that moment, so Bind must
    // come earlier.
    PointAttribute(0, 3, offsetof(ModelVertex, position));
    PointAttribute(1, 2, offsetof(ModelVertex, uv));
    PointAttribute(2, 4, offsetof(ModelVertex, color));
    CHECK_GL_ERROR();
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    CHECK_GL_ERROR();

    std::vector<std::uint16_t> indices(mVertices.size());
    // Three vertices give 0, 1, 2. Past 65,535 the 16-bit counter would wrap to 0.
    std::iota(indices.begin(), indices.end(), std::uint16_t{0});
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    CHECK_GL_ERROR();

    // The vertex array first, so it keeps its element buffer.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void Model::Draw()
{
    const auto count = static_cast<GLsizei>(mVertices.size());
    Bind();

    if (mPolygonMode == 0)
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    else if (mPolygonMode == 1)
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);

    if (mDrawMode == 1)
        glDrawElementsBaseVertex(GL_LINES, count, GL_UNSIGNED_SHORT, nullptr, 0);
    else if (mDrawMode == 2)
        glDrawElementsBaseVertex(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, nullptr, 0);
    CHECK_GL_ERROR();
}
