// The window and the GL context as the game opens them, on a real (virtual)
// display.
#include "graphics/DebugLineBuffer.h"
#include "graphics/GraphicsManager.h"

#include <gtest/gtest.h>

namespace
{
// Size in bytes of the buffer's data store as the driver reports it. The GL_ARRAY_BUFFER binding
// is not part of a vertex array's state, so binding here and resetting to 0 leaves the attribute
// layouts under test untouched.
GLint BufferSize(GLuint buffer)
{
    GLint size = 0;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return size;
}

// One vertex attribute as GL holds it. The integer queries write GLint, so `buffer` is cast to
// GLuint before it is compared with a buffer name; the offset comes from a separate pointer query.
struct Attribute
{
    GLint enabled, size, stride, buffer;
    void* offset;
};

// Attribute state belongs to the vertex array, so `vao` has to be bound before the queries. Array
// 0 is bound on return.
Attribute ReadAttribute(GLuint vao, GLuint index)
{
    Attribute a{};
    glBindVertexArray(vao);
    glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &a.enabled);
    glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_SIZE, &a.size);
    glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &a.stride);
    glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &a.buffer);
    glGetVertexAttribPointerv(index, GL_VERTEX_ATTRIB_ARRAY_POINTER, &a.offset);
    glBindVertexArray(0);
    return a;
}
} // namespace

class WindowStartup : public ::testing::Test
{
protected:
    // One window serves the whole suite, so GL state that a test changes, such as the clear
    // colour, carries over to the tests after it.
    static void SetUpTestSuite()
    {
        graphics = new GraphicsManager();
        graphics->CreateWindowAndContext();
    }
    static void TearDownTestSuite()
    {
        graphics->Shutdown();
        delete graphics;
        graphics = nullptr;
    }
    static GraphicsManager* graphics;
};
GraphicsManager* WindowStartup::graphics = nullptr;

TEST_F(WindowStartup, OpensTheShownHalvenorWindowWithA43CoreContext)
{
    // Stops the test here on a null window, before SDL is asked for its title and flags.
    ASSERT_NE(graphics->mWindow, nullptr);
    ASSERT_NE(graphics->mContext, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(graphics->mWindow), "Halvenor");
    EXPECT_TRUE(SDL_GetWindowFlags(graphics->mWindow) & SDL_WINDOW_SHOWN);

    GLint major = 0, minor = 0, profile = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    // Version 4.3 gives 43 and 4.6 gives 46, so a newer context passes too; 3.3 gives 33 and
    // fails.
    EXPECT_GE(major * 10 + minor, 43);
    EXPECT_TRUE(profile & GL_CONTEXT_CORE_PROFILE_BIT);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(WindowStartup, SharedQuadHasSixPositionsAndUVsAndEightOutlinePoints)
{
    // These sizes are asserted because the vertices are indexed below.
    ASSERT_EQ(graphics->mQuadVertices.size(), 6u);
    ASSERT_EQ(graphics->mQuadUVs.size(), 6u);
    ASSERT_EQ(graphics->mOutlineVertices.size(), 8u);
    // v = 0 is the top edge: the first vertex is top-left with uv (0, 0).
    EXPECT_FLOAT_EQ(graphics->mQuadVertices[0].y, 0.5f);
    EXPECT_FLOAT_EQ(graphics->mQuadUVs[0].y, 0.0f);
    EXPECT_FLOAT_EQ(graphics->mQuadVertices[1].y, -0.5f);
    EXPECT_FLOAT_EQ(graphics->mQuadUVs[1].y, 1.0f);
}

TEST_F(WindowStartup, BuffersHaveTheirSizesAndAttributeLayouts)
{
    // Six vertices of two 4-byte floats: 6 * 2 * 4 = 48.
    EXPECT_EQ(BufferSize(graphics->mQuadVBO), 48);
    EXPECT_EQ(BufferSize(graphics->mQuadUVBO), 48);
    EXPECT_EQ(BufferSize(graphics->mLineVBO), 16);
    // Room for 8192 vertices of 28 bytes each, the stride checked below.
    EXPECT_EQ(BufferSize(gDebugLineVBO), 229376);

    const Attribute quadPos = ReadAttribute(graphics->mQuadVAO, 0);
    const Attribute quadUV = ReadAttribute(graphics->mQuadVAO, 1);
    EXPECT_TRUE(quadPos.enabled);
    EXPECT_EQ(quadPos.size, 2);
    // GL returns the stride as it was given, so a tightly packed layout passed as 0 would fail
    // here.
    EXPECT_EQ(quadPos.stride, 8);
    EXPECT_EQ(static_cast<GLuint>(quadPos.buffer), graphics->mQuadVBO);
    EXPECT_TRUE(quadUV.enabled);
    EXPECT_EQ(static_cast<GLuint>(quadUV.buffer), graphics->mQuadUVBO);

    const Attribute line = ReadAttribute(graphics->mLineVAO, 0);
    EXPECT_TRUE(line.enabled);
    EXPECT_EQ(static_cast<GLuint>(line.buffer), graphics->mLineVBO);

    // Debug-line attributes are pointed here and enabled only while drawing.
    const Attribute position = ReadAttribute(gDebugLineVAO, 0);
    const Attribute colour = ReadAttribute(gDebugLineVAO, 1);
    EXPECT_FALSE(position.enabled);
    EXPECT_EQ(position.size, 3);
    EXPECT_EQ(position.stride, 28);
    EXPECT_EQ(colour.size, 4);
    EXPECT_EQ(colour.stride, 28);
    // The colour follows three position floats, 3 * 4 = 12 bytes in; its four floats end at 28,
    // the stride.
    EXPECT_EQ(colour.offset, reinterpret_cast<void*>(12));
}

TEST_F(WindowStartup, RenderFrameClearsTheWindowToOpaqueBlack)
{
    // Red first, so that a frame that clears nothing, or clears without setting its own colour,
    // leaves 255 in the red byte.
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    graphics->RenderFrame();
    // 9 is neither 0 nor 255, so a read that writes nothing fails all four checks.
    unsigned char pixel[4] = {9, 9, 9, 9};
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 0);
    EXPECT_EQ(pixel[3], 255);
}

// Runs after the suite above has shut its window down.
TEST(WindowShutdown, DrawingAndShuttingDownAgainAfterShutdownAreHarmless)
{
    GraphicsManager graphics;
    graphics.CreateWindowAndContext();
    graphics.Shutdown();
    EXPECT_EQ(graphics.mWindow, nullptr);
    EXPECT_EQ(graphics.mContext, nullptr);
    // These calls run with the window and context already null. Nothing is checked after them: the
    // test passes if they return without a crash.
    graphics.RenderFrame();
    graphics.ClearAll();
    graphics.Shutdown();
}
