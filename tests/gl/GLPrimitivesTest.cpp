// The GL layer under rendering: the error check, meshes, image textures and
// render targets, on a real (virtual) display.
#include "GLTestWindow.h"
#include "graphics/GLCheck.h"
#include "graphics/Model.h"
#include "graphics/RenderTarget.h"
#include "graphics/Texture.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// A program that draws ModelVertex meshes as they are, in their vertex
// colour; in use while it lives. Built per test: a cached name would not
// survive a suite that reopens the window.
class VertexColourProgram
{
public:
    // Builds and binds the program in one go, so a model drawn afterwards needs no transform or
    // texture: positions are passed on as clip coordinates with w = 1.
    VertexColourProgram()
    {
        // Locations 0 and 2 are the position and colour slots of the layout that Model::Upload
        // sets. Slot 1, the texture coordinates, is not read here.
        const char* vertex = "#version 430 core\n"
                             "layout(location = 0) in vec3 p;\n"
                             "layout(location = 2) in vec4 c;\n"
                             "out vec4 vc;\n"
                             "void main() { vc = c; gl_Position = vec4(p, 1.0); }\n";
        const char* fragment = "#version 430 core\n"
                               "in vec4 vc; out vec4 o;\n"
                               "void main() { o = vc; }\n";
        mProgram = glCreateProgram();
        for (const auto& [stage, source] :
             {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}})
        {
            const GLuint shader = glCreateShader(stage);
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            glAttachShader(mProgram, shader);
            // Deleting an attached shader only marks it: it stays usable for the link below and
            // goes away together with the program.
            glDeleteShader(shader);
        }
        glLinkProgram(mProgram);
        glUseProgram(mProgram);
    }
    ~VertexColourProgram()
    {
        // A program that is still in use would only be marked for deletion, so it is taken out of
        // use first.
        glUseProgram(0);
        glDeleteProgram(mProgram);
    }
    // A copy would hold the same program name, and the first of the two destroyed would delete it
    // under the other.
    VertexColourProgram(const VertexColourProgram&) = delete;
    VertexColourProgram& operator=(const VertexColourProgram&) = delete;

private:
    GLuint mProgram = 0;
};

// An opaque white vertex at depth 0, so a covered pixel reads back as 255, 255, 255 against the
// black of a fresh Offscreen.
ModelVertex White(float x, float y)
{
    return {{x, y, 0}, {0, 0}, {1, 1, 1, 1}};
}

// NDC of the centre of pixel `i` of `size` pixels.
float Centre(int i, int size)
{
    // The half moves the point off the border between two pixels, where rasterising could pick
    // either one. Pixel 8 of 32 gives 8.5 / 32 * 2 - 1 = -0.46875.
    return (static_cast<float>(i) + 0.5f) / static_cast<float>(size) * 2 - 1;
}

// Reads level 0 of the 2D texture bound to the active unit, so the caller has to bind the texture
// first. The value stays 0 if the query fails.
GLint TexLevel(GLenum parameter)
{
    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, parameter, &value);
    return value;
}

// Like TexLevel, this depends on the texture bound to the active unit, but it reads sampling state
// rather than the size or format of a level.
GLint TexParameter(GLenum parameter)
{
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
    return value;
}

// Takes the name itself, unlike the two helpers above, and leaves that renderbuffer bound.
GLint RenderbufferParameter(GLuint renderbuffer, GLenum parameter)
{
    GLint value = 0;
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, parameter, &value);
    return value;
}

GLint Integer(GLenum parameter)
{
    GLint value = 0;
    glGetIntegerv(parameter, &value);
    return value;
}

// Level 0 of the bound texture in `format`, rows top first as uploaded.
std::vector<unsigned char> ReadTexture(GLenum format, int bytesPerPixel)
{
    // The size comes from what GL holds, not from what the test expects, so a texture of the wrong
    // size yields a vector of another length and fails the comparison.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(
        TexLevel(GL_TEXTURE_WIDTH) * TexLevel(GL_TEXTURE_HEIGHT) * bytesPerPixel));
    // With GL's default alignment of 4, the 15-byte rows of a 5 x 3 RGB image would start 16 bytes
    // apart, and the third would end at byte 47 of a 45-byte vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}
} // namespace

// --- the error check -------------------------------------------------------

class GLErrorCheck : public GLTest
{
};

TEST_F(GLErrorCheck, ReportsAPendingErrorWithFileAndLineAndClearsIt)
{
    // No capability has this value, so GL records GL_INVALID_ENUM and keeps it until it is asked
    // for. SetUp has emptied the error queue, so this is the error the check finds.
    glEnable(0xFFFF);
    testing::internal::CaptureStdout();
    // The path and line are plain arguments that must come out unchanged in the message; they need
    // not be the place of this call.
    CheckGLError("engine/graphics/Mesh.cpp", 284);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "GL_INVALID_ENUM - engine/graphics/Mesh.cpp:284\n");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLErrorCheck, MacroPassesTheCallersFileAndLine)
{
    glBindBuffer(GL_ARRAY_BUFFER, 0x7FFFFFFF); // never generated: INVALID_OPERATION
    testing::internal::CaptureStdout();
    // The expected line is this one plus one, so the macro call has to stay directly below: a line
    // put between the two makes the test fail.
    const int line = __LINE__ + 1;
    CHECK_GL_ERROR();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("GL_INVALID_OPERATION - ") +
                                                          __FILE__ + ":" + std::to_string(line) +
                                                          "\n");
}

// --- Model -------------------------------------------------------------------

class ModelTest : public GLTest
{
};

// The defaults matter to the tests below, which set only what they change: draw mode 2 fills
// triangles from the vertices, and polygon mode 0 fills them.
TEST_F(ModelTest, StartsAsTrianglesFilledWithItsOwnBuffers)
{
    Model model;
    EXPECT_EQ(model.GetType()->name, "Model");
    ASSERT_NE(model.GetType()->parent, nullptr);
    EXPECT_EQ(model.GetType()->parent->name, "IBase");
    EXPECT_EQ(model.mDrawMode, 2);
    EXPECT_EQ(model.mPolygonMode, 0);
    EXPECT_TRUE(model.mVertices.empty());
    // GL reports a generated name as a vertex array only once it has been bound or created as an
    // object, so this asks for more than a nonzero name.
    EXPECT_TRUE(glIsVertexArray(model.mVAO));
    EXPECT_NE(model.mVBO, 0u);
    EXPECT_NE(model.mEBO, 0u);
    EXPECT_NE(model.mVBO, model.mEBO);
}

TEST_F(ModelTest, UploadSendsVerticesIndicesAndTheAttributeLayout)
{
    Model model;
    model.mVertices = {White(0, 0), White(1, 0), White(0, 1)};
    model.Upload();
    // If uploads were appended, the buffer would hold 3 + 4 = 7 vertices, 252 bytes; replaced, it
    // holds 4 * 36 = 144.
    model.mVertices.push_back(White(1, 1)); // a second upload replaces the first
    model.Upload();

    GLint size = 0;
    // The index buffer binding belongs to the vertex array, so binding the array must bring mEBO
    // back with it. The vertex buffer binding does not, which is why mVBO is bound by hand.
    glBindVertexArray(model.mVAO);
    glBindBuffer(GL_ARRAY_BUFFER, model.mVBO);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    EXPECT_EQ(size, 4 * 36);
    EXPECT_EQ(Integer(GL_ELEMENT_ARRAY_BUFFER_BINDING), static_cast<GLint>(model.mEBO));
    glGetBufferParameteriv(GL_ELEMENT_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    EXPECT_EQ(size, 4 * 2);
    // Filled with a value that is no valid index here, so a read that writes nothing cannot pass.
    // Upload is expected to number the vertices in order, as 16-bit indices.
    std::uint16_t indices[4] = {9, 9, 9, 9};
    glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, sizeof(indices), indices);
    EXPECT_EQ((std::vector<std::uint16_t>(indices, indices + 4)),
              (std::vector<std::uint16_t>{0, 1, 2, 3}));

    // Component count and byte offset for each attribute: 3 floats of position end at 12, 2 of
    // texture coordinates at 20, and 4 of colour at 36, which is the stride.
    const std::pair<GLint, std::uintptr_t> layout[] = {{3, 0}, {2, 12}, {4, 20}};
    for (GLuint attribute = 0; attribute < 3; ++attribute)
    {
        // Each start value is the opposite of what is expected, so a query that fails to write
        // shows up as a failure.
        GLint enabled = 0, components = 0, stride = 0, normalized = 1;
        void* offset = nullptr;
        glGetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        glGetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_SIZE, &components);
        glGetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
        glGetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &normalized);
        glGetVertexAttribPointerv(attribute, GL_VERTEX_ATTRIB_ARRAY_POINTER, &offset);
        EXPECT_TRUE(enabled) << attribute;
        EXPECT_EQ(components, layout[attribute].first) << attribute;
        EXPECT_EQ(stride, 36) << attribute;
        EXPECT_FALSE(normalized) << attribute;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(offset), layout[attribute].second) << attribute;
    }
    glBindVertexArray(0);
}

TEST_F(ModelTest, EmptyModelUploadsAndDrawsNothingWithoutError)
{
    Offscreen target(8, 8);
    const VertexColourProgram program;
    Model model;
    // CheckGLError prints an error and clears it, so one caught by such a check inside Upload or
    // Draw would be gone from glGetError. Looking at both the output and glGetError covers either
    // case.
    testing::internal::CaptureStdout();
    model.Upload();
    model.Draw();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(target.Pixel(4, 4), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(ModelTest, LinesModeDrawsSeparateSegmentsFromPairs)
{
    constexpr int kSize = 32;
    Offscreen target(kSize, kSize);
    const VertexColourProgram program;
    Model model;
    model.mDrawMode = 1;
    // Both ends are put on pixel centres, so each segment runs along the middle of its row: row 8
    // is at -0.46875 and row 24 at 0.53125.
    const float low = Centre(8, kSize), high = Centre(24, kSize);
    const float left = Centre(4, kSize), right = Centre(28, kSize);
    // P1-P2 along row 8, P3-P4 along row 24; a strip or loop would also join
    // P2 to P3 across the middle.
    model.mVertices = {White(left, low), White(right, low), White(left, high), White(right, high)};
    model.Upload();
    model.Draw();

    EXPECT_EQ(target.Pixel(16, 8), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(target.Pixel(16, 24), (std::array<int, 3>{255, 255, 255}));
    // Rows 9 and 23 are left out as a margin beside the lines. A segment from P2 at (28, 8) to P3
    // at (4, 24) would pass through (16, 16) and be caught here.
    for (int y = 10; y <= 22; ++y)
        for (int x = 0; x < kSize; ++x)
            ASSERT_EQ(target.Pixel(x, y), (std::array<int, 3>{0, 0, 0})) << x << ", " << y;
}

TEST_F(ModelTest, OtherDrawModesDrawNothing)
{
    Offscreen target(8, 8);
    const VertexColourProgram program;
    Model model;
    model.mDrawMode = 0;
    // This triangle reaches past the corners and covers the whole target, so had mode 0 drawn it
    // filled, pixel (2, 2) would be white.
    model.mVertices = {White(-1, -1), White(3, -1), White(-1, 3)};
    model.Upload();
    model.Draw();
    EXPECT_EQ(target.Pixel(2, 2), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ModelTest, OutlineModeStaysSetUntilAFilledModelDraws)
{
    constexpr int kSize = 32;
    Offscreen target(kSize, kSize);
    const VertexColourProgram program;
    const auto polygonMode = []
    {
        // The query may write two values, for front and back faces, so there is room for both; the
        // first is the one compared.
        GLint modes[2] = {};
        glGetIntegerv(GL_POLYGON_MODE, modes);
        return modes[0];
    };
    Model outline;
    outline.mPolygonMode = 1;
    // Pixel 8 of 32 is at about -0.47 on both axes: well clear of the edges at -0.8, and below the
    // slanted edge where x + y = 0. It is black for an outline and white for a filled triangle.
    outline.mVertices = {White(-0.8f, -0.8f), White(0.8f, -0.8f), White(-0.8f, 0.8f)};
    outline.Upload();
    outline.Draw();
    EXPECT_EQ(polygonMode(), GL_LINE);
    EXPECT_EQ(target.Pixel(8, 8), (std::array<int, 3>{0, 0, 0})) << "inside the outline";

    // It has no vertices, so drawing it changes no pixel and only its handling of the polygon mode
    // is tested.
    Model untouched; // a mode outside 0 and 1 leaves whatever is set
    untouched.mPolygonMode = 5;
    untouched.Draw();
    EXPECT_EQ(polygonMode(), GL_LINE);

    Model filled;
    filled.mVertices = outline.mVertices;
    filled.Upload();
    // Polygon mode is state of the context, not of a model, so it is this draw that ends the
    // outline mode. GLTest::TearDown also sets it back, in case the test stops earlier.
    filled.Draw();
    EXPECT_EQ(polygonMode(), GL_FILL);
    EXPECT_EQ(target.Pixel(8, 8), (std::array<int, 3>{255, 255, 255}));
}

TEST_F(ModelTest, DestructorDeletesItsVertexArrayAndBuffers)
{
    GLuint vao = 0, vbo = 0, ebo = 0;
    {
        Model model;
        model.mVertices = {White(0, 0)};
        // A buffer name that was never bound is not yet a buffer to glIsBuffer. Uploading first
        // makes sure that the checks below see deleted objects, not ones that never existed.
        model.Upload();
        vao = model.mVAO;
        vbo = model.mVBO;
        ebo = model.mEBO;
    }
    EXPECT_FALSE(glIsVertexArray(vao));
    EXPECT_FALSE(glIsBuffer(vbo));
    EXPECT_FALSE(glIsBuffer(ebo));
}

// --- Texture -----------------------------------------------------------------

class TextureTest : public GLTest
{
protected:
    // A PNG whose bytes all differ from their neighbours; returns its path.
    std::string WritePng(int width, int height, int channels)
    {
        // The bytes written stay in mPixels as the expected result, until the next call replaces
        // them.
        mPixels.resize(static_cast<std::size_t>(width * height * channels));
        // Neighbouring bytes differ by 11 modulo 256: 3, 14, 25 and so on, with byte 23 wrapping
        // from 256 to 0. A shifted, swapped or sheared read therefore does not match.
        for (std::size_t i = 0; i < mPixels.size(); ++i)
            mPixels[i] = static_cast<unsigned char>(i * 11 + 3);
        // The name depends on the channel count alone, so a second call with the same count
        // overwrites the first file.
        const std::string path =
            (mDirectory.Path() / ("image" + std::to_string(channels) + ".png")).string();
        EXPECT_NE(
            stbi_write_png(path.c_str(), width, height, channels, mPixels.data(), width * channels),
            0);
        return path;
    }

    TemporaryDirectory mDirectory{"halvenor-gltexture."};
    std::vector<unsigned char> mPixels;
};

TEST_F(TextureTest, ThreeChannelsFivePixelsWideUploadUndistorted)
{
    // 15-byte rows: any row alignment but 1 would shear the image.
    const std::string path = WritePng(5, 3, 3);
    const Texture texture(path);
    EXPECT_EQ(texture.mPath, path);
    EXPECT_EQ(texture.mWidth, 5);
    EXPECT_EQ(texture.mHeight, 3);
    EXPECT_EQ(texture.mChannels, 3);
    glBindTexture(GL_TEXTURE_2D, texture.mId);
    EXPECT_EQ(TexLevel(GL_TEXTURE_WIDTH), 5);
    EXPECT_EQ(TexLevel(GL_TEXTURE_HEIGHT), 3);
    // No alpha bits means the texture was stored as RGB, not widened to RGBA on upload.
    EXPECT_EQ(TexLevel(GL_TEXTURE_ALPHA_SIZE), 0);
    // Comparing all the bytes in order also shows that the image is not flipped: the first row of
    // the file is the first row of the texture.
    EXPECT_EQ(ReadTexture(GL_RGB, 3), mPixels);
}

TEST_F(TextureTest, FourChannelsUploadAsRgba)
{
    const Texture texture(WritePng(3, 2, 4));
    EXPECT_EQ(texture.mChannels, 4);
    glBindTexture(GL_TEXTURE_2D, texture.mId);
    EXPECT_GT(TexLevel(GL_TEXTURE_ALPHA_SIZE), 0);
    EXPECT_EQ(ReadTexture(GL_RGBA, 4), mPixels);
}

// The rows are 5 bytes long, so this too depends on an upload row alignment of 1.
TEST_F(TextureTest, OneChannelUploadsAsRed)
{
    const Texture texture(WritePng(5, 3, 1));
    EXPECT_EQ(texture.mChannels, 1);
    glBindTexture(GL_TEXTURE_2D, texture.mId);
    EXPECT_GT(TexLevel(GL_TEXTURE_RED_SIZE), 0);
    EXPECT_EQ(TexLevel(GL_TEXTURE_GREEN_SIZE), 0);
    EXPECT_EQ(TexLevel(GL_TEXTURE_ALPHA_SIZE), 0);
    EXPECT_EQ(ReadTexture(GL_RED, 1), mPixels);
}

TEST_F(TextureTest, GreyAndAlphaUploadsAsRgbaWithGreyInEveryColour)
{
    const std::string path = WritePng(3, 3, 2);
    const Texture texture(path);
    // The file has two channels but the record says four: mChannels describes the pixels as
    // uploaded, not as stored on disk.
    EXPECT_EQ(texture.mChannels, 4);
    EXPECT_EQ(texture.mWidth, 3);
    glBindTexture(GL_TEXTURE_2D, texture.mId);
    EXPECT_GT(TexLevel(GL_TEXTURE_ALPHA_SIZE), 0);
    const std::vector<unsigned char> rgba = ReadTexture(GL_RGBA, 4);
    ASSERT_EQ(rgba.size(), 9u * 4);
    for (std::size_t pixel = 0; pixel < 9; ++pixel)
    {
        // Pixel 0 is stored as 3, 14 and must read back as 3, 3, 3, 14; pixel 1 as 25, 36 and must
        // read back as 25, 25, 25, 36.
        const unsigned char grey = mPixels[pixel * 2], alpha = mPixels[pixel * 2 + 1];
        EXPECT_EQ((std::vector<unsigned char>(rgba.begin() + static_cast<long>(pixel * 4),
                                              rgba.begin() + static_cast<long>(pixel * 4 + 4))),
                  (std::vector<unsigned char>{grey, grey, grey, alpha}))
            << "pixel " << pixel;
    }
}

TEST_F(TextureTest, MissingOrUndecodableFileGivesAnEmptyTextureWithItsPath)
{
    const std::string garbage = (mDirectory.Path() / "garbage.png").string();
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before the texture reads them. They begin like a PNG signature, then break off.
    std::ofstream(garbage, std::ios::binary) << "\x89PNG but not really";
    const std::string missing = (mDirectory.Path() / "missing.png").string();
    for (const std::string& path : {missing, garbage})
    {
        testing::internal::CaptureStdout();
        const Texture texture(path);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "nothing is printed";
        EXPECT_EQ(texture.mPath, path);
        EXPECT_EQ(texture.mWidth, 0);
        EXPECT_EQ(texture.mHeight, 0);
        EXPECT_EQ(texture.mChannels, 0);
        // Even a failed load leaves a real texture object, so it can be bound like any other; it
        // just has no image, hence the width of 0 at level 0.
        EXPECT_TRUE(glIsTexture(texture.mId)) << path;
        glBindTexture(GL_TEXTURE_2D, texture.mId);
        EXPECT_EQ(TexLevel(GL_TEXTURE_WIDTH), 0);
    }
}

TEST_F(TextureTest, BackslashesInThePathReadAsSlashes)
{
    const std::string path = WritePng(2, 2, 3);
    std::string windowsPath = path;
    std::replace(windowsPath.begin(), windowsPath.end(), '/', '\\');
    // The replacement above also turned the leading slash into a backslash. Without that slash the
    // system would take the path as relative.
    windowsPath[0] = '/'; // keep it absolute
    const Texture texture(windowsPath);
    EXPECT_EQ(texture.mPath, path);
    // A width of 2 shows that the file was opened through the converted path, not only that the
    // stored string was converted.
    EXPECT_EQ(texture.mWidth, 2);
}

TEST_F(TextureTest, LoadsWithMirroredWrapNearestMinifyingAndLinearMagnifying)
{
    const Texture texture(WritePng(2, 2, 4));
    glBindTexture(GL_TEXTURE_2D, texture.mId);
    EXPECT_EQ(TexParameter(GL_TEXTURE_WRAP_S), GL_MIRRORED_REPEAT);
    EXPECT_EQ(TexParameter(GL_TEXTURE_WRAP_T), GL_MIRRORED_REPEAT);
    // GL's own default for minifying reads mipmap levels, while GL_NEAREST needs level 0 alone.
    EXPECT_EQ(TexParameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(TexParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
}

TEST_F(TextureTest, BindSetsUnitTextureAndWrapModesAndIgnoresUnknownModes)
{
    const Texture texture(WritePng(2, 2, 4));
    // The order matters, since wrap modes are kept in the texture from one case to the next: 7
    // comes first to show the mode set by loading, and -1 directly after 3 to show that mode 3
    // survives.
    const std::pair<int, GLint> cases[] = {
        {7, GL_MIRRORED_REPEAT}, // unknown: left as loaded
        {0, GL_REPEAT},          {1, GL_MIRRORED_REPEAT},  {2, GL_CLAMP_TO_EDGE},
        {3, GL_CLAMP_TO_BORDER}, {-1, GL_CLAMP_TO_BORDER}, // unknown: left as the last mode set
    };
    for (const auto& [mode, wrap] : cases)
    {
        const int unit = mode == 7 ? 0 : 3;
        // Starts from another unit with no texture on it, so the checks pass only if Bind itself
        // selects the unit and binds the texture.
        glActiveTexture(GL_TEXTURE5);
        glBindTexture(GL_TEXTURE_2D, 0);
        texture.Bind(mode, unit);
        EXPECT_EQ(Integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0 + unit) << mode;
        EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(texture.mId)) << mode;
        EXPECT_EQ(TexParameter(GL_TEXTURE_WRAP_S), wrap) << mode;
        EXPECT_EQ(TexParameter(GL_TEXTURE_WRAP_T), wrap) << mode;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A Texture does not delete its GL texture when it goes, so copies of mId stay valid. A
// RenderTarget differs: it deletes the colour texture it made, as the last test shows.
TEST_F(TextureTest, DestroyingTheRecordKeepsTheGLTexture)
{
    GLuint id = 0;
    {
        const Texture texture(WritePng(2, 2, 3));
        id = texture.mId;
    }
    EXPECT_TRUE(glIsTexture(id));
}

// --- RenderTarget --------------------------------------------------------------

class RenderTargetTest : public GLTest
{
protected:
    // The window at width x height, restored to the game's 1920 x 1080 after.
    bool ResizeWindow(int width, int height)
    {
        // Inside this fixture the method hides the free ResizeWindow of GLTestWindow.h. It
        // measures the drawable once, straight after the request, and reports a mismatch to the
        // caller instead of waiting.
        SDL_SetWindowSize(Graphics().mWindow, width, height);
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(Graphics().mWindow, &w, &h);
        return w == width && h == height;
    }
    void TearDown() override
    {
        // Runs even when an assertion has ended the test early, so the smaller window does not
        // carry over into the next test.
        SDL_SetWindowSize(Graphics().mWindow, 1920, 1080);
        GLTest::TearDown();
    }

    static void ExpectSizes(const RenderTarget& target, int width, int height)
    {
        // A failed ASSERT leaves only this helper, before the null pointer would be followed; the
        // calling test carries on.
        ASSERT_NE(target.mColor, nullptr);
        EXPECT_EQ(target.mColor->mWidth, width);
        EXPECT_EQ(target.mColor->mHeight, height);
        glBindTexture(GL_TEXTURE_2D, target.mColor->mId);
        EXPECT_EQ(TexLevel(GL_TEXTURE_WIDTH), width);
        EXPECT_EQ(TexLevel(GL_TEXTURE_HEIGHT), height);
        EXPECT_EQ(RenderbufferParameter(target.mDepthBuffer, GL_RENDERBUFFER_WIDTH), width);
        EXPECT_EQ(RenderbufferParameter(target.mDepthBuffer, GL_RENDERBUFFER_HEIGHT), height);
    }
};

TEST_F(RenderTargetTest, BuildsACompleteBoundRgbTargetWithDepth)
{
    const RenderTarget target(64, 32);
    // The constructor leaves its framebuffer bound, and the status and attachment queries below
    // read that binding.
    EXPECT_EQ(Integer(GL_FRAMEBUFFER_BINDING), static_cast<GLint>(target.mFramebuffer));
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER),
              static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    EXPECT_EQ(Integer(GL_DRAW_BUFFER0), GL_COLOR_ATTACHMENT0);
    EXPECT_EQ(Integer(GL_DRAW_BUFFER1), GL_NONE);

    GLint attached = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &attached);
    EXPECT_EQ(attached, static_cast<GLint>(target.mColor->mId));
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &attached);
    EXPECT_EQ(attached, static_cast<GLint>(target.mDepthBuffer));
    EXPECT_GT(RenderbufferParameter(target.mDepthBuffer, GL_RENDERBUFFER_DEPTH_SIZE), 0);

    // This call also leaves the colour texture bound, which the TexLevel and TexParameter checks
    // after it rely on.
    ExpectSizes(target, 64, 32);
    EXPECT_TRUE(target.mColor->mPath.empty());
    EXPECT_EQ(TexLevel(GL_TEXTURE_ALPHA_SIZE), 0);
    EXPECT_EQ(TexParameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(TexParameter(GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderTargetTest, MinusOneTakesThatDimensionOfTheWindow)
{
    // A size other than the usual 1920 x 1080 shows that -1 is looked up in the window at
    // construction and is not a fixed number.
    ASSERT_TRUE(ResizeWindow(1600, 900));
    ExpectSizes(RenderTarget(-1, -1), 1600, 900);
    // Each dimension is replaced on its own: the given 800 is kept while the height becomes the
    // window's 900.
    ExpectSizes(RenderTarget(800, -1), 800, 900);
    ExpectSizes(RenderTarget(-1, 300), 1600, 300);
}

TEST_F(RenderTargetTest, ResizeChangesColourAndDepthTogether)
{
    RenderTarget target(64, 32);
    // The constructor left the target bound. With the default framebuffer bound instead, a Resize
    // that binds its own and forgets to restore it is noticed.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    target.Resize(320, 200);
    EXPECT_EQ(Integer(GL_FRAMEBUFFER_BINDING), 0) << "the binding is left alone";
    ExpectSizes(target, 320, 200);
    // Completeness alone would not reveal a depth buffer left at its old size, as GL accepts
    // attachments of different sizes; ExpectSizes measures both.
    glBindFramebuffer(GL_FRAMEBUFFER, target.mFramebuffer);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER),
              static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));

    ASSERT_TRUE(ResizeWindow(1600, 900));
    target.Resize(-1, -1);
    ExpectSizes(target, 1600, 900);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderTargetTest, DrawingLandsInTheColourTextureBottomRowFirst)
{
    Offscreen target(4, 4);
    glEnable(GL_SCISSOR_TEST);
    // The scissor box limits glClear as well, so only row 0 turns red and the other three keep the
    // black that Offscreen cleared them to.
    glScissor(0, 0, 4, 1); // the bottom row only
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Must be switched off here, because GLTest::TearDown does not reset it and the clears of
    // later tests would be cut to this box.
    glDisable(GL_SCISSOR_TEST);
    glBindTexture(GL_TEXTURE_2D, target.mTarget.mColor->mId);
    const std::vector<unsigned char> rgb = ReadTexture(GL_RGB, 3);
    EXPECT_EQ(rgb[0], 255); // first row of the texture = bottom row drawn
    // A row is 4 pixels of 3 bytes, so index 4 * 3 * 3 = 36 is the red byte that opens the fourth
    // and last row, the top one as drawn.
    EXPECT_EQ(rgb[4 * 3 * 3], 0);
}

TEST_F(RenderTargetTest, DestroyingTheTargetDeletesItsGPUObjects)
{
    // A lit level makes a window-sized target at each load: kept, they add up.
    GLuint framebuffer = 0, depth = 0, color = 0;
    {
        // The names are copied out while the target lives, since its members cannot be read after
        // the block ends.
        const RenderTarget target(8, 8);
        framebuffer = target.mFramebuffer;
        depth = target.mDepthBuffer;
        color = target.mColor->mId;
    }
    EXPECT_FALSE(glIsFramebuffer(framebuffer));
    EXPECT_FALSE(glIsRenderbuffer(depth));
    // Anything that keeps mColor->mId beyond the life of its target is left with a deleted texture
    // name.
    EXPECT_FALSE(glIsTexture(color));
}
