// The shipped shader programs: building, their interface, error boxes, the
// uniform setters, and what each program draws.
#include "GLTestWindow.h"
#include "basictypes/ZShader.h"
#include "graphics/Mat4.h"
#include "graphics/Model.h"
#include "graphics/Texture.h"

#include <stb/stb_image_write.h>

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace
{
using Pixel = std::array<int, 3>;

// The value starts at 0, and a failed query leaves it untouched, so an invalid program reads as
// not linked and as having no attributes or uniforms.
GLint ProgramParameter(GLuint program, GLenum parameter)
{
    GLint value = 0;
    glGetProgramiv(program, parameter, &value);
    return value;
}

// The zero test comes first so that a shader which never got a program is simply "not linked",
// without a GL query on name 0, which would raise an error.
bool Linked(const IShader& shader)
{
    return shader.mProgram != 0 && ProgramParameter(shader.mProgram, GL_LINK_STATUS) == GL_TRUE;
}

// Active attributes by location, and active uniforms by name, with GL types.
std::map<GLint, GLenum> ActiveAttributes(GLuint program)
{
    std::map<GLint, GLenum> attributes;
    for (GLint i = 0; i < ProgramParameter(program, GL_ACTIVE_ATTRIBUTES); ++i)
    {
        // The buffer holds names of up to 127 characters. A longer one would be cut short, and the
        // location lookup by name would then fail.
        char name[128] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(program, static_cast<GLuint>(i), sizeof(name), nullptr, &size, &type,
                          name);
        // The index i only enumerates the active attributes and need not equal the location, so
        // the location is looked up by name. An attribute without a location would appear under
        // key -1 and make a comparison of whole maps fail.
        attributes[glGetAttribLocation(program, name)] = type;
    }
    return attributes;
}

std::map<std::string, GLenum> ActiveUniforms(GLuint program)
{
    std::map<std::string, GLenum> uniforms;
    for (GLint i = 0; i < ProgramParameter(program, GL_ACTIVE_UNIFORMS); ++i)
    {
        char name[128] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof(name), nullptr, &size, &type,
                           name);
        // Keyed by name because the order in which the driver lists uniforms is its own choice. A
        // map makes the comparison in the interface test independent of it.
        uniforms[name] = type;
    }
    return uniforms;
}

// The count must be the number of floats in the uniform, such as 4 for a vec4 or 16 for a mat4. GL
// writes as many as the uniform has, whatever the vector's size, so too small a count would
// overrun it.
std::vector<float> UniformFloats(GLuint program, const char* name, std::size_t count)
{
    std::vector<float> values(count);
    glGetUniformfv(program, glGetUniformLocation(program, name), values.data());
    return values;
}

// A matrix holding 0.5, 1.5, up to 15.5. No two entries are equal, so a transposed or shifted
// upload cannot compare equal, and each value is exact as a float.
Mat4 Distinct()
{
    Mat4 m;
    for (std::size_t i = 0; i < 16; ++i)
        m.m[i] = static_cast<float>(i) + 0.5f;
    return m;
}

// Gives the entries in storage order, so they can be compared directly with what UniformFloats
// reads back.
std::vector<float> Floats(const Mat4& m)
{
    return {m.m.begin(), m.m.end()};
}

// Allows a difference of 1 per channel, because a value such as 127.5 may land on either neighbour
// when it is stored in 8 bits.
void ExpectPixelNear(Pixel actual, Pixel expected, const std::string& where)
{
    for (std::size_t c = 0; c < 3; ++c)
        EXPECT_NEAR(actual[c], expected[c], 1) << where << ", channel " << c;
}

// A vertex array of the given floats, attribute k taking sizes[k] floats.
class Vertices
{
public:
    // The data is interleaved: each vertex holds its attributes one after another in the order of
    // sizes, and locations count up from 0. The length of data should be a multiple of the sum of
    // sizes.
    Vertices(const std::vector<float>& data, const std::vector<GLint>& sizes)
    {
        glGenVertexArrays(1, &mVAO);
        glGenBuffers(1, &mVBO);
        glBindVertexArray(mVAO);
        glBindBuffer(GL_ARRAY_BUFFER, mVBO);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                     data.data(), GL_STATIC_DRAW);
        // The stride is counted in floats here and turned into bytes below. For sizes {3, 4} it is
        // 7 floats, or 28 bytes, and attribute 1 starts 3 floats, or 12 bytes, into each vertex.
        GLint stride = 0;
        for (const GLint size : sizes)
            stride += size;
        std::size_t offset = 0;
        for (std::size_t k = 0; k < sizes.size(); ++k)
        {
            glEnableVertexAttribArray(static_cast<GLuint>(k));
            glVertexAttribPointer(static_cast<GLuint>(k), sizes[k], GL_FLOAT, GL_FALSE,
                                  stride * static_cast<GLsizei>(sizeof(float)),
                                  reinterpret_cast<const void*>(offset * sizeof(float)));
            offset += static_cast<std::size_t>(sizes[k]);
        }
        // Unbinding the buffer does not detach it: each glVertexAttribPointer call has already
        // recorded it in the vertex array. The vertex array itself stays bound until Draw clears
        // the binding.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    ~Vertices()
    {
        glDeleteBuffers(1, &mVBO);
        glDeleteVertexArrays(1, &mVAO);
    }
    // The count is in vertices, not floats. The caller must already have the program in use and
    // its uniforms set.
    void Draw(GLenum mode, GLsizei count) const
    {
        glBindVertexArray(mVAO);
        glDrawArrays(mode, 0, count);
        glBindVertexArray(0);
    }

private:
    GLuint mVAO = 0;
    GLuint mVBO = 0;
};
} // namespace

class ShaderPrograms : public GLTest
{
protected:
    // An image file of width x height RGBA (or `channels`) pixels; returns a
    // texture loaded from it.
    std::unique_ptr<Texture> MakeTexture(int width, int height, int channels,
                                         const std::vector<unsigned char>& pixels)
    {
        // The counter gives each image of a test its own file (t0.png, t1.png and so on), so a
        // second texture never overwrites the first one's file.
        const std::string path =
            (mDirectory.Path() / ("t" + std::to_string(mImages++) + ".png")).string();
        // The last argument is the row length in bytes, so pixels must be tightly packed and hold
        // width x height x channels bytes. The writer returns 0 on failure, which is recorded
        // without ending the test.
        EXPECT_NE(
            stbi_write_png(path.c_str(), width, height, channels, pixels.data(), width * channels),
            0);
        return std::make_unique<Texture>(path);
    }
    // All four texels are equal, so neither the filter nor the exact texture coordinate can change
    // the sampled colour. Alpha is 255, leaving transparency to the effects alone.
    std::unique_ptr<Texture> SolidTexture(unsigned char r, unsigned char g, unsigned char b)
    {
        return MakeTexture(2, 2, 4, {r, g, b, 255, r, g, b, 255, r, g, b, 255, r, g, b, 255});
    }

    // The quad through Quad or Mask, covering the whole target: the unit quad
    // scaled by 2 under an identity camera.
    void UseQuadProgram(const IShader& shader, Vec4 colorShift = {0, 0, 0, 1}, float brightness = 0,
                        float saturation = 0.5f, float contrast = 1)
    {
        // Use must come before the setters, because they write to whichever program is in use and
        // not to the one the object names.
        shader.Use();
        shader.SetMat4("ViewProj", IdentityMat4());
        shader.SetMat4("Model", ScaleMatrix({2, 2, 1}));
        // The defaults are neutral: one repeat of the picture, no brightness, saturation 0.5,
        // contrast 1 and a shift of zero with alpha 1. Samplers, and Mask's dimensions, are left
        // to the caller.
        shader.SetVec2("TexSize", 1, 1);
        shader.SetFloat("Brightness", brightness);
        shader.SetFloat("Saturation", saturation);
        shader.SetFloat("Contrast", contrast);
        shader.SetVec4("ColorShift", colorShift);
    }
    // Draws two triangles with whatever program, textures and target are current, so all of them
    // must be set up before the call.
    void DrawQuad()
    {
        glBindVertexArray(Graphics().mQuadVAO);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glBindVertexArray(0);
    }

    // Draws a solid (200, 100, 50) picture through Quad with the effects
    // given and returns the colour that lands.
    Pixel QuadEffect(Vec4 colorShift, float brightness, float saturation, float contrast)
    {
        Offscreen target(2, 2);
        const auto texture = SolidTexture(200, 100, 50);
        texture->Bind(2, 0);
        UseQuadProgram(Graphics().mQuadShader, colorShift, brightness, saturation, contrast);
        Graphics().mQuadShader.SetInt("tex", 0);
        // Blending makes the alpha effect visible in the colour that is read back: alpha 0.5 over
        // the black target turns 200 into 100. With alpha 1 it changes nothing.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        DrawQuad();
        // Blending is context state that outlives this call, so it is switched off again before
        // other drawing.
        glDisable(GL_BLEND);
        return target.Pixel(1, 1);
    }

    TemporaryDirectory mDirectory{"halvenor-glshader."};
    int mImages = 0;
};

// --- building ------------------------------------------------------------------

TEST_F(ShaderPrograms, EveryShippedPairCompilesAndLinksWithoutABox)
{
    // The shader files are opened by paths relative to the working directory, such as
    // Data/Shaders/Line.frag, so the data root must be current while building.
    const ScopedWorkingDirectory inData(DataRoot());
    for (const char* name : {"Quad", "Debug", "Line", "Mask", "Text", "Spine"})
    {
        IShader shader;
        // Error boxes arrive on stderr and file reading errors on stdout, so both streams must
        // stay empty. Each capture has to be ended by its GetCaptured call before the next pass
        // starts another.
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        BuildShaderProgram(shader, name);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << name;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << name;
        EXPECT_TRUE(Linked(shader)) << name;
    }
}

TEST_F(ShaderPrograms, LoadShadersGivesEachSharedObjectItsOwnLinkedProgram)
{
    GraphicsManager& graphics = Graphics();
    const std::vector<const IShader*> shared = {&graphics.mQuadShader, &graphics.mDebugShader,
                                                &gLineShader, &graphics.mMaskShader,
                                                &graphics.mTextShader};
    // Comparing each entry only with those before it covers every pair once.
    for (std::size_t i = 0; i < shared.size(); ++i)
    {
        EXPECT_TRUE(Linked(*shared[i])) << i;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(shared[i]->mProgram, shared[j]->mProgram) << i << " and " << j;
    }
    // Debug draws 2D points in one colour, Line coloured 3D vertices.
    EXPECT_NE(graphics.mDebugShader.mProgram, gLineShader.mProgram);
    EXPECT_EQ(ActiveAttributes(graphics.mDebugShader.mProgram).at(0), GL_FLOAT_VEC2);
    EXPECT_EQ(ActiveAttributes(gLineShader.mProgram).at(0), GL_FLOAT_VEC3);

    // The getters must lead to the same programs as the members, since callers set uniforms
    // through either.
    EXPECT_EQ(graphics.GetQuadShader().mProgram, graphics.mQuadShader.mProgram);
    EXPECT_EQ(graphics.GetMaskShader().mProgram, graphics.mMaskShader.mProgram);
}

// The attribute locations and the uniforms that the drawing code uses; every
// uniform must survive compilation (be active), or setting it does nothing.
TEST_F(ShaderPrograms, EachProgramOffersItsAttributesAndActiveUniforms)
{
    // The lambda limits the change of working directory to the creation of the shader. The old
    // directory is back before the rest of the test runs.
    const std::unique_ptr<IShader> spine = []
    {
        const ScopedWorkingDirectory inData(DataRoot());
        return CreateSpineShader();
    }();
    GraphicsManager& graphics = Graphics();
    const std::map<GLint, GLenum> quadAttributes = {{0, GL_FLOAT_VEC2}, {1, GL_FLOAT_VEC2}};
    const std::map<GLint, GLenum> vertexAttributes = {
        {0, GL_FLOAT_VEC3}, {1, GL_FLOAT_VEC2}, {2, GL_FLOAT_VEC4}};
    const std::map<std::string, GLenum> effects = {
        {"ViewProj", GL_FLOAT_MAT4},  {"Model", GL_FLOAT_MAT4}, {"TexSize", GL_FLOAT_VEC2},
        {"Brightness", GL_FLOAT},     {"Saturation", GL_FLOAT}, {"Contrast", GL_FLOAT},
        {"ColorShift", GL_FLOAT_VEC4}};
    // Quad and Mask share the effect uniforms and differ only in their samplers and in Mask's
    // dimensions, so both sets start from the same map.
    auto quadUniforms = effects;
    quadUniforms["tex"] = GL_SAMPLER_2D;
    auto maskUniforms = effects;
    maskUniforms.insert({{"dtex", GL_SAMPLER_2D},
                         {"ntex", GL_SAMPLER_2D},
                         {"mask", GL_SAMPLER_2D},
                         {"dimensions", GL_FLOAT_VEC2}});
    const struct
    {
        const char* name;
        GLuint program;
        std::map<GLint, GLenum> attributes;
        std::map<std::string, GLenum> uniforms;
    } programs[] = {
        {"Quad", graphics.mQuadShader.mProgram, quadAttributes, quadUniforms},
        {"Mask", graphics.mMaskShader.mProgram, quadAttributes, maskUniforms},
        {"Text",
         graphics.mTextShader.mProgram,
         vertexAttributes,
         {{"ViewProj", GL_FLOAT_MAT4},
          {"Model", GL_FLOAT_MAT4},
          {"tex", GL_SAMPLER_2D},
          {"col", GL_FLOAT_VEC3}}},
        {"Debug",
         graphics.mDebugShader.mProgram,
         {{0, GL_FLOAT_VEC2}},
         {{"ViewProj", GL_FLOAT_MAT4}, {"Model", GL_FLOAT_MAT4}, {"Color", GL_FLOAT_VEC4}}},
        {"Line",
         gLineShader.mProgram,
         {{0, GL_FLOAT_VEC3}, {1, GL_FLOAT_VEC4}},
         {{"ViewProj", GL_FLOAT_MAT4}}},
        {"Spine",
         spine->mProgram,
         vertexAttributes,
         {{"ViewProj", GL_FLOAT_MAT4}, {"Model", GL_FLOAT_MAT4}, {"tex", GL_SAMPLER_2D}}},
    };
    for (const auto& expected : programs)
    {
        // Whole maps are compared, so an extra or retyped attribute or uniform fails just as a
        // missing one does. A change to a shader's interface has to be repeated in this table.
        EXPECT_EQ(ActiveAttributes(expected.program), expected.attributes) << expected.name;
        EXPECT_EQ(ActiveUniforms(expected.program), expected.uniforms) << expected.name;
        // Being active is not enough: a uniform inside a block is active too but has location -1,
        // and the setters could not reach it.
        for (const auto& [uniform, type] : expected.uniforms)
            EXPECT_NE(glGetUniformLocation(expected.program, uniform.c_str()), -1)
                << expected.name << " " << uniform;
    }
}

TEST_F(ShaderPrograms, MissingLineFragmentShowsCompileThenLinkBoxAndTheRestStillBuild)
{
    // A copy of the shader directory without Line.frag, so the shipped files stay untouched and
    // just one program can fail.
    const TemporaryDirectory scratch("halvenor-shaders.");
    std::filesystem::create_directories(scratch.Path() / "Data" / "Shaders");
    for (const auto& entry : std::filesystem::directory_iterator(DataRoot() / "Data" / "Shaders"))
        if (entry.path().filename() != "Line.frag")
            std::filesystem::copy_file(entry.path(), scratch.Path() / "Data" / "Shaders" /
                                                         entry.path().filename());
    const ScopedWorkingDirectory inScratch(scratch.Path());
    // LoadShaders on the local manager also overwrites the global gLineShader, which the other
    // tests draw with, so its value is saved first.
    const IShader sharedLine = gLineShader;

    GraphicsManager graphics;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    graphics.LoadShaders();
    const std::string stdoutText = testing::internal::GetCapturedStdout();
    const std::string boxes = testing::internal::GetCapturedStderr();
    const IShader brokenLine = gLineShader;
    // Restored before the first ASSERT, since a failing ASSERT leaves the test at once and would
    // hand the broken program to the tests that follow.
    gLineShader = sharedLine;

    const std::string compileCaption = "Shader Compilation Error: Data/Shaders/Line.frag\n";
    const std::size_t compileBox = boxes.find(compileCaption);
    ASSERT_NE(compileBox, std::string::npos) << boxes;
    EXPECT_EQ(compileBox, 0u) << "no box before it: " << boxes;
    // The box text follows its caption: the driver's log, or "(no log)".
    EXPECT_NE(boxes.compare(compileCaption.size(), 1, "\n"), 0) << "the box has a text";
    const std::size_t linkBox = boxes.find("Shader Linking Error\n");
    ASSERT_NE(linkBox, std::string::npos) << boxes;
    EXPECT_GT(linkBox, compileBox);
    // The search starts one character into the link caption, so it skips that caption's own
    // "Shader " and finds only a later one.
    EXPECT_EQ(boxes.find("Shader ", linkBox + 1), std::string::npos) << "no third box: " << boxes;
    EXPECT_EQ(stdoutText.find("Error reading the file"), std::string::npos);

    // Linked accepts either outcome of a failed build, no program at all or one whose link status
    // is false.
    EXPECT_FALSE(Linked(brokenLine));
    for (const IShader* shader : {&graphics.mQuadShader, &graphics.mDebugShader,
                                  &graphics.mMaskShader, &graphics.mTextShader})
        EXPECT_TRUE(Linked(*shader));
}

TEST_F(ShaderPrograms, BrokenSourceShowsItsPathAndTheDriverLog)
{
    const TemporaryDirectory scratch("halvenor-shaders.");
    // The "%s" in the file name checks that the path is shown as plain text. If it were used as a
    // format string, the caption would no longer match.
    const std::string path = (scratch.Path() / "Broken%s.frag").string();
    // The temporary stream is closed at the end of this statement, so the source is fully on disk
    // before CompileShader reads it.
    std::ofstream(path) << "#version 430 core\nvoid main() { this is not glsl }\n";
    testing::internal::CaptureStderr();
    const GLuint shader = CompileShader(GL_FRAGMENT_SHADER, path);
    const std::string boxes = testing::internal::GetCapturedStderr();
    glDeleteShader(shader);
    const std::string caption = CompilationErrorCaption(path);
    ASSERT_EQ(boxes.compare(0, caption.size() + 1, caption + "\n"), 0) << boxes;
    // The caption and its line break take size + 1 characters, so at least two more must follow,
    // which a lone closing line break would not satisfy.
    EXPECT_GT(boxes.size(), caption.size() + 2) << "the log follows";
    EXPECT_EQ(boxes.find("(no log)"), std::string::npos) << "Mesa gives a log here";
}

// --- uniform setters ---------------------------------------------------------------

TEST_F(ShaderPrograms, SettersSetTheirUniformsOnTheProgramInUse)
{
    const IShader& quad = Graphics().mQuadShader;
    const IShader& text = Graphics().mTextShader;
    quad.Use();
    quad.SetInt("tex", 3);
    quad.SetFloat("Brightness", 0.25f);
    quad.SetVec2("TexSize", 2, 3);
    quad.SetVec4("ColorShift", {0.1f, 0.2f, 0.3f, 0.4f});
    quad.SetMat4("Model", Distinct());
    // A sampler uniform holds the number of a texture unit, so it is read back as an integer and
    // not through UniformFloats.
    GLint unit = 0;
    glGetUniformiv(quad.mProgram, glGetUniformLocation(quad.mProgram, "tex"), &unit);
    EXPECT_EQ(unit, 3);
    // Exact comparison is right here: the uniform stores the same 32-bit floats that were passed,
    // with no arithmetic in between.
    EXPECT_EQ(UniformFloats(quad.mProgram, "Brightness", 1), (std::vector<float>{0.25f}));
    EXPECT_EQ(UniformFloats(quad.mProgram, "TexSize", 2), (std::vector<float>{2, 3}));
    EXPECT_EQ(UniformFloats(quad.mProgram, "ColorShift", 4),
              (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(UniformFloats(quad.mProgram, "Model", 16), Floats(Distinct())) << "untransposed";

    text.Use();
    text.SetVec3("col", 1, 0.5f, 0.25f);
    EXPECT_EQ(UniformFloats(text.mProgram, "col", 3), (std::vector<float>{1, 0.5f, 0.25f}));

    testing::internal::CaptureStdout();
    text.SetFloat("NoSuchUniform", 1); // location -1: ignored without error
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(ShaderPrograms, SettingViewProjThroughQuadWhileMaskIsInUseChangesMask)
{
    const IShader quad = Graphics().GetQuadShader();
    const IShader mask = Graphics().GetMaskShader();
    // Both programs start from the identity, so the later call shows up in exactly one of them.
    quad.Use();
    quad.SetMat4("ViewProj", IdentityMat4());
    mask.Use();
    mask.SetMat4("ViewProj", IdentityMat4());

    // The call goes through the quad object while Mask is in use, and Mask's uniform changes. Code
    // that sets a uniform must therefore call Use on the same shader first.
    quad.SetMat4("ViewProj", Distinct());
    EXPECT_EQ(UniformFloats(mask.mProgram, "ViewProj", 16), Floats(Distinct()));
    EXPECT_EQ(UniformFloats(quad.mProgram, "ViewProj", 16), Floats(IdentityMat4()));
}

// --- per-skeleton programs ---------------------------------------------------------

TEST_F(ShaderPrograms, EverySpineShaderHasItsOwnProgramDeletedWithIt)
{
    const ScopedWorkingDirectory inData(DataRoot());
    std::unique_ptr<IShader> first = CreateSpineShader();
    const std::unique_ptr<IShader> second = CreateSpineShader();
    EXPECT_TRUE(Linked(*first));
    EXPECT_TRUE(Linked(*second));
    EXPECT_NE(first->mProgram, second->mProgram);

    const GLuint firstProgram = first->mProgram;
    // GL deletes a program in use only once another replaces it, so this test never calls Use on
    // the first shader. Otherwise glIsProgram could still answer true.
    first.reset();
    EXPECT_FALSE(glIsProgram(firstProgram));
    EXPECT_TRUE(Linked(*second));

    // Copies of the shared objects own nothing.
    const GLuint quadProgram = Graphics().mQuadShader.mProgram;
    {
        // The copy dies at the end of this inner block, before the check that the shared program
        // still exists.
        const IShader copy = Graphics().GetQuadShader();
        EXPECT_EQ(copy.mProgram, quadProgram);
    }
    EXPECT_TRUE(glIsProgram(quadProgram));
}

// --- what the programs draw ----------------------------------------------------------

TEST_F(ShaderPrograms, QuadWithNeutralEffectsShowsTheTextureExactlyTopRowUp)
{
    // Sixteen texels of different colours, so a flipped, mirrored or shifted picture cannot match.
    // Red rises from 5 to 245 while green falls from 250 to 55.
    std::vector<unsigned char> pixels;
    for (int i = 0; i < 16; ++i)
        pixels.insert(pixels.end(), {static_cast<unsigned char>(i * 16 + 5),
                                     static_cast<unsigned char>(250 - i * 13),
                                     static_cast<unsigned char>((i * 77) % 256), 255});
    const auto texture = MakeTexture(4, 4, 4, pixels);
    // The target has the image's size, so each pixel falls on the centre of one texel and the
    // filter blends nothing.
    Offscreen target(4, 4);
    texture->Bind(2, 0);
    UseQuadProgram(Graphics().mQuadShader);
    Graphics().mQuadShader.SetInt("tex", 0);
    DrawQuad();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            // The image's first row is the top of the quad, the target's last.
            const std::size_t texel = static_cast<std::size_t>(((3 - y) * 4 + x) * 4);
            // For example, pixel (0, 0) expects texel 12, the start of the image's last row, which
            // is (197, 94, 156).
            ExpectPixelNear(target.Pixel(x, y),
                            {pixels[texel], pixels[texel + 1], pixels[texel + 2]},
                            "pixel " + std::to_string(x) + ", " + std::to_string(y));
        }
}

TEST_F(ShaderPrograms, QuadEffectsChangeThePictureAsDocumented)
{
    // The picture is (200, 100, 50); its luminance is 124.2.
    const struct
    {
        const char* effect;
        Vec4 colorShift;
        float brightness, saturation, contrast;
        // Shift and brightness add in units of 255: 200 + 25.5 gives 226, and 100 + 51 gives 151.
        // Saturation scales the distance from the luminance, with 0.5 as factor 1: doubled, 100
        // becomes 124.2 - 48.4, about 76. Contrast scales the distance from 127.5: doubled, 100
        // becomes 127.5 - 55, about 73. Results beyond 0 or 255 are clamped, as in 200 at double
        // contrast, which would be 272.5.
        Pixel expected;
    } cases[] = {
        {"neutral", {0, 0, 0, 1}, 0, 0.5f, 1, {200, 100, 50}},
        {"colour shift", {0.1f, -0.2f, 0, 1}, 0, 0.5f, 1, {226, 49, 50}},
        {"alpha", {0, 0, 0, 0.5f}, 0, 0.5f, 1, {100, 50, 25}},
        {"brightness", {0, 0, 0, 1}, 0.2f, 0.5f, 1, {251, 151, 101}},
        {"no saturation", {0, 0, 0, 1}, 0, 0, 1, {124, 124, 124}},
        {"double saturation", {0, 0, 0, 1}, 0, 1, 1, {255, 76, 0}},
        {"double contrast", {0, 0, 0, 1}, 0, 0.5f, 2, {255, 73, 0}},
        {"no contrast", {0, 0, 0, 1}, 0, 0.5f, 0, {128, 128, 128}},
    };
    // Each case draws into a fresh target with a fresh texture, so no effect carries over to the
    // next one.
    for (const auto& c : cases)
        ExpectPixelNear(QuadEffect(c.colorShift, c.brightness, c.saturation, c.contrast),
                        c.expected, c.effect);
}

TEST_F(ShaderPrograms, QuadTexSizeRepeatsThePicture)
{
    // Four texels across eight pixels, twice: every pixel lands on a texel
    // centre, so the magnifying filter blends nothing.
    const std::vector<unsigned char> texels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    // Three channels, so the texels take 3 bytes each: red, green, blue and white.
    const auto texture = MakeTexture(4, 1, 3, texels);
    Offscreen target(8, 1);
    texture->Bind(0, 0);
    UseQuadProgram(Graphics().mQuadShader);
    Graphics().mQuadShader.SetInt("tex", 0);
    // Must follow UseQuadProgram, which sets TexSize to 1 x 1.
    Graphics().mQuadShader.SetVec2("TexSize", 2, 1);
    DrawQuad();
    for (int x = 0; x < 8; ++x)
    {
        // Pixel 6, for example, is in the second copy of the picture: 6 % 4 is texel 2, at byte 6,
        // which is blue.
        const std::size_t texel = static_cast<std::size_t>(x % 4) * 3;
        ExpectPixelNear(target.Pixel(x, 0), {texels[texel], texels[texel + 1], texels[texel + 2]},
                        "pixel " + std::to_string(x));
    }
}

TEST_F(ShaderPrograms, MaskShowsDayWhereTheMaskIsBrightAndNightWhereItIsDark)
{
    const auto day = SolidTexture(200, 100, 50);
    const auto night = SolidTexture(20, 40, 60);
    const struct
    {
        const char* mask;
        float leftLight[3];
        // Half light is a linear blend of night and day: 20 + 0.5 x 180 = 110, 40 + 0.5 x 60 = 70
        // and 60 - 0.5 x 10 = 55. The one-channel case expects full day from red light alone,
        // which an average of the channels would not give.
        Pixel left, right;
    } cases[] = {
        {"white left half", {1, 1, 1}, {200, 100, 50}, {20, 40, 60}},
        {"one-channel light", {1, 0, 0}, {200, 100, 50}, {20, 40, 60}},
        {"half light", {0.5f, 0.5f, 0.5f}, {110, 70, 55}, {20, 40, 60}},
    };
    for (const auto& c : cases)
    {
        // The lights: the left half of a window-sized (here 4 x 4) mask.
        Offscreen lights(4, 4);
        // glClear obeys the scissor box, so only columns 0 and 1 are lit and the right half stays
        // dark.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 2, 4);
        glClearColor(c.leftLight[0], c.leftLight[1], c.leftLight[2], 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // The scissor test would also clip the draw into the target below, so it has to be off by
        // then.
        glDisable(GL_SCISSOR_TEST);

        // Created only after the lights are cleared, so the clear lands in the mask and the draw
        // lands here.
        Offscreen target(4, 4);
        const IShader& mask = Graphics().mMaskShader;
        UseQuadProgram(mask);
        day->Bind(2, 0);
        night->Bind(2, 1);
        lights.mTarget.mColor->Bind(2, 2);
        mask.SetInt("dtex", 0);
        mask.SetInt("ntex", 1);
        mask.SetInt("mask", 2);
        // Must match the size of the lights texture, 4 x 4 here.
        mask.SetVec2("dimensions", 4, 4);
        DrawQuad();
        // Both probes lie in the outer columns, away from the edge between light and dark, where
        // filtering could mix the two.
        ExpectPixelNear(target.Pixel(0, 1), c.left, std::string(c.mask) + ", left");
        ExpectPixelNear(target.Pixel(3, 2), c.right, std::string(c.mask) + ", right");
    }
}

TEST_F(ShaderPrograms, MaskWithNeutralEffectsLeavesTheDayPictureUnchanged)
{
    const auto day = SolidTexture(200, 100, 50);
    Offscreen lights(2, 2);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    Offscreen target(2, 2);
    const IShader& mask = Graphics().mMaskShader;
    // A red shift of 0.1 with saturation 0. Red becomes 225.5, whose luminance with 100 and 50 is
    // about 131.8, hence 132 in every channel. Removing the colour first and shifting afterwards
    // would give about (150, 124, 124), so the result also fixes the order of the effects.
    UseQuadProgram(mask, {0.1f, 0, 0, 1}, 0, 0, 1);
    day->Bind(2, 0);
    // Day is bound as the night picture too, so the blend yields the same colour whatever the mask
    // says, and only the effects can change it.
    day->Bind(2, 1);
    lights.mTarget.mColor->Bind(2, 2);
    mask.SetInt("dtex", 0);
    mask.SetInt("ntex", 1);
    mask.SetInt("mask", 2);
    mask.SetVec2("dimensions", 2, 2);
    DrawQuad();
    // The effects apply after the blend, as in Quad: shift red, then grey.
    ExpectPixelNear(target.Pixel(1, 1), {132, 132, 132}, "shifted and desaturated");
}

TEST_F(ShaderPrograms, TextCoversByTheGlyphsRedChannelInTheTextColour)
{
    // A single texel of one channel, 128, which stands for a coverage of about one half.
    const auto glyphs = MakeTexture(1, 1, 1, {128});
    Offscreen target(2, 2);
    glyphs->Bind(0, 0);
    const IShader& text = Graphics().mTextShader;
    text.Use();
    text.SetMat4("ViewProj", IdentityMat4());
    text.SetMat4("Model", IdentityMat4());
    text.SetInt("tex", 0);
    text.SetVec3("col", 1, 0.5f, 1);
    Model mesh;
    const Vec4 tint{1, 1, 0.5f, 1};
    // One oversized triangle covers the whole target, with no inner edge near the probed pixel.
    // All texture coordinates are equal, so every pixel samples the same texel.
    mesh.mVertices = {
        {{-1, -1, 0}, {0, 0}, tint}, {{3, -1, 0}, {0, 0}, tint}, {{-1, 3, 0}, {0, 0}, tint}};
    mesh.Upload();
    // The coverage takes effect through blending over the black target. The colour (1, 0.5, 1)
    // times the tint (1, 1, 0.5) is (1, 0.5, 0.5), and at coverage 128 that lands as (128, 64,
    // 64).
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    mesh.Draw();
    ExpectPixelNear(target.Pixel(1, 1), {128, 64, 64}, "col x vertex colour x coverage");
}

TEST_F(ShaderPrograms, SpineTintsThePageByTheVertexColour)
{
    const auto page = SolidTexture(200, 100, 50);
    Offscreen target(2, 2);
    page->Bind(0, 0);
    const std::unique_ptr<IShader> spine = []
    {
        const ScopedWorkingDirectory inData(DataRoot());
        return CreateSpineShader();
    }();
    spine->Use();
    spine->SetMat4("ViewProj", IdentityMat4());
    spine->SetMat4("Model", IdentityMat4());
    spine->SetInt("tex", 0);
    Model batch;
    // Only green is halved, so 100 becomes 50 while red and blue keep the page's values. A tint
    // that was ignored or had its channels swapped would show.
    const Vec4 tint{1, 0.5f, 1, 1};
    batch.mVertices = {
        {{-1, -1, 0}, {0, 0}, tint}, {{3, -1, 0}, {0, 0}, tint}, {{-1, 3, 0}, {0, 0}, tint}};
    // The vertices have to be uploaded before Draw, which takes its data from the GPU.
    batch.Upload();
    batch.Draw();
    ExpectPixelNear(target.Pixel(1, 1), {200, 50, 50}, "page x tint");
}

TEST_F(ShaderPrograms, DebugDrawsInItsColourUnderModelAndLineInItsVertexColours)
{
    Offscreen target(8, 8);
    const IShader& debug = Graphics().mDebugShader;
    debug.Use();
    debug.SetMat4("ViewProj", IdentityMat4());
    debug.SetMat4("Model", TranslationMatrix({0, 0.25f, 0})); // row 3.5 -> row 4.5
    debug.SetVec4("Color", {0, 1, 0, 1});
    // In a target 8 pixels high, y = -0.125 is (1 - 0.125) x 4 = row 3.5, the centre of row 3.
    // Aiming at a centre leaves no doubt about which row the line fills, before or after the move.
    const Vertices debugLine({-1, -0.125f, 1, -0.125f}, {2});
    debugLine.Draw(GL_LINES, 2);
    ExpectPixelNear(target.Pixel(3, 4), {0, 255, 0}, "Debug line, moved by Model");
    ExpectPixelNear(target.Pixel(3, 3), {0, 0, 0}, "where it was before Model");

    gLineShader.Use();
    gLineShader.SetMat4("ViewProj", IdentityMat4());
    // Each vertex is a position of three floats and a colour of four. y = -0.625 is row 1.5, the
    // centre of row 1, clear of the Debug line in row 4. Line has no Model uniform, so the
    // positions go through ViewProj alone.
    const Vertices line({-1, -0.625f, 0, 1, 0, 1, 1, //
                         1, -0.625f, 0, 1, 0, 1, 1},
                        {3, 4});
    line.Draw(GL_LINES, 2);
    ExpectPixelNear(target.Pixel(5, 1), {255, 0, 255}, "Line in its vertex colour");
}
