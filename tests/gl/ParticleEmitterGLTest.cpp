// Particles drawn for real: their colour shift and alpha through the Quad
// program, the blend table with its fallback, and their place in a frame
// (over the sprites, moving while paused, once per camera pass).
#include "FrameTest.h"
#include "GLTestWindow.h"

#include "core/GlobalFlags.h"
#include "core/Space.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "graphics/Camera.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/Renderable.h"
#include "resourcemanager/ResourceManager.h"
#include "support/ScopedFrameTime.h"
#include "support/WorldFixture.h"

#include <stb/stb_image_write.h>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Pixel = std::array<int, 3>;

void ExpectPixelNear(Pixel actual, Pixel expected, const std::string& where)
{
    for (std::size_t c = 0; c < 3; ++c)
        EXPECT_NEAR(actual[c], expected[c], 2) << where << ", channel " << c;
}

GLint Integer(GLenum what)
{
    GLint value = 0;
    glGetIntegerv(what, &value);
    return value;
}

// A 2 x 2 picture of one opaque colour in `directory`, loaded as a texture.
TResource<Texture>* FlatTexture(const TemporaryDirectory& directory, const std::string& name,
                                Pixel colour)
{
    const std::string path = (directory.Path() / name).string();
    std::vector<unsigned char> pixels;
    for (int i = 0; i < 4; ++i)
        for (const int c : colour)
            pixels.push_back(static_cast<unsigned char>(c));
    EXPECT_NE(stbi_write_png(path.c_str(), 2, 2, 3, pixels.data(), 6), 0);
    ResourceManager& resources = *ResourceManager::GetInstance();
    resources.Load(path);
    return resources.GetTexture(path);
}

// Each test draws through a view of its own: ViewProj the identity, so a
// particle of scale 1 covers the middle half of the target.
class ParticleEmitterGL : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        ResourceManager::GetInstance()->Initialize();
        const IShader shader = Graphics().GetQuadShader();
        shader.Use();
        shader.SetMat4("ViewProj", IdentityMat4());
        mWhite = FlatTexture(mDirectory, "White.png", {255, 255, 255});
        ASSERT_NE(mWhite, nullptr);
    }

    // An emitter of one particle per update that stays where it is born.
    std::unique_ptr<ParticleEmitter> MakeEmitter()
    {
        auto emitter = std::make_unique<ParticleEmitter>();
        emitter->mProperties->mTexture = mWhite;
        emitter->Initialize();
        return emitter;
    }

    TemporaryDirectory mDirectory{"halvenor-particles-"};
    TResource<Texture>* mWhite = nullptr;
    ScopedFrameTime mFrameTime{0.0};
};

// Particles keep the zero saturation they are given (it is not saved), so
// the picture comes out grey: a colour shift shows as brightness.
TEST_F(ParticleEmitterGL, AParticleShowsItsColourShiftAsBrightnessAndBlendsByItsAlpha)
{
    struct Case
    {
        const char* name;
        std::array<float, 3> shift;
        float alpha;
        Pixel expected; // over opaque red
    };
    const Case cases[] = {
        {"no shift, opaque", {0, 0, 0}, 1, {255, 255, 255}},
        {"-0.5 on every channel", {-0.5f, -0.5f, -0.5f}, 1, {128, 128, 128}},
        // Grey of (0.5, 1, 1): 0.299 x 0.5 + 0.587 + 0.114.
        {"-0.5 on red alone", {-0.5f, 0, 0}, 1, {217, 217, 217}},
        {"half alpha", {0, 0, 0}, 0.5f, {255, 128, 128}},
        {"-0.5 at half alpha", {-0.5f, -0.5f, -0.5f}, 0.5f, {191, 64, 64}},
    };
    for (const Case& c : cases)
    {
        Offscreen target(64, 64);
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        auto emitter = MakeEmitter();
        ParticleProperties& p = *emitter->mProperties;
        p.mRedShift = {c.shift[0], c.shift[0]};
        p.mGreenShift = {c.shift[1], c.shift[1]};
        p.mBlueShift = {c.shift[2], c.shift[2]};
        p.mAlphaRange = {c.alpha, c.alpha};
        target.Bind();
        emitter->Update();
        ExpectPixelNear(target.Pixel(32, 32), c.expected, c.name);
        ExpectPixelNear(target.Pixel(4, 4), {255, 0, 0}, std::string(c.name) + ", beside");
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.name;
    }
}

TEST_F(ParticleEmitterGL, BlendFactorsFollowTheTableAndFallBackToOrdinaryAlpha)
{
    struct Case
    {
        int index;
        GLenum asSource;
        GLenum asDestination;
    };
    const Case cases[] = {
        {0, GL_ONE, GL_ONE},
        {1, GL_ZERO, GL_ZERO},
        {2, GL_SRC_COLOR, GL_SRC_COLOR},
        {3, GL_DST_COLOR, GL_DST_COLOR},
        {4, GL_SRC_ALPHA, GL_SRC_ALPHA},
        {5, GL_DST_ALPHA, GL_DST_ALPHA},
        {6, GL_ONE_MINUS_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR},
        {7, GL_ONE_MINUS_DST_COLOR, GL_ONE_MINUS_DST_COLOR},
        {8, GL_ONE_MINUS_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
        {9, GL_ONE_MINUS_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA},
        // Outside the table: not clamped into it, ordinary alpha instead.
        {10, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
        {-1, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
        {42, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
    };
    Offscreen target(16, 16);
    auto emitter = MakeEmitter();
    ParticleProperties& p = *emitter->mProperties;
    for (const Case& c : cases)
    {
        p.mBlendParamSRC = static_cast<BlendFactor>(c.index);
        p.mBlendParamDST = BlendFactor::Zero;
        emitter->Update();
        EXPECT_EQ(Integer(GL_BLEND_SRC_RGB), static_cast<GLint>(c.asSource)) << c.index;
        p.mBlendParamSRC = BlendFactor::One;
        p.mBlendParamDST = static_cast<BlendFactor>(c.index);
        emitter->Update();
        EXPECT_EQ(Integer(GL_BLEND_DST_RGB), static_cast<GLint>(c.asDestination)) << c.index;
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
    }

    // The equation: add, subtract, reverse subtract; any other value leaves
    // the one set before.
    const GLenum equations[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT};
    for (int function = 0; function < 3; ++function)
    {
        glBlendEquation(GL_MAX);
        p.mBlendingFunction = static_cast<BlendFunction>(function);
        emitter->Update();
        EXPECT_EQ(Integer(GL_BLEND_EQUATION_RGB), static_cast<GLint>(equations[function]))
            << function;
    }
    glBlendEquation(GL_FUNC_SUBTRACT);
    p.mBlendingFunction = static_cast<BlendFunction>(3);
    emitter->Update();
    EXPECT_EQ(Integer(GL_BLEND_EQUATION_RGB), static_cast<GLint>(GL_FUNC_SUBTRACT));
    glBlendEquation(GL_FUNC_ADD);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Drawn with the fallback, a half-transparent white particle is ordinary
    // alpha over red, where clamped indexes (9 and 0) would leave the red.
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    emitter->Reset();
    p.mBlendingFunction = BlendFunction::Add;
    p.mBlendParamSRC = static_cast<BlendFactor>(42);
    p.mBlendParamDST = static_cast<BlendFactor>(-3);
    p.mAlphaRange = {0.5f, 0.5f};
    emitter->Update();
    ExpectPixelNear(target.Pixel(8, 8), {255, 128, 128}, "fallback blend");
}

// Whole frames through a camera of a 1280 x 720 view.
class ParticleFrameGL : public FrameTest
{
protected:
    ParticleFrameGL() : FrameTest(0.5) {}

    ZGameObject* ObjectIn(Space* space, const std::string& name, float x, float size, float z)
    {
        ZGameObject* object = ChildOf(space, name);
        for (Transform* block : {&object->mTransform->mLocal, &object->mTransform->mWorld})
        {
            block->positionX = x;
            block->scaleX = size;
            block->scaleY = size;
            block->zOrder = z;
        }
        return object;
    }

    Camera* CameraIn(Space* space, const std::string& name)
    {
        ZGameObject* object = ObjectIn(space, name, 0, 1, 0);
        return static_cast<Camera*>(object->AddComponent(std::make_unique<Camera>()));
    }

    // A pixel of the window at world point (x, 0) of a camera at the origin.
    Pixel WindowPixelAt(float x) const
    {
        const Viewport viewport = LetterboxViewport(mStartWidth, mStartHeight);
        const int px = static_cast<int>(viewport.x + (x / 1280.0f + 0.5f) * viewport.width);
        const int py = static_cast<int>(viewport.y + 0.5f * viewport.height);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        unsigned char rgb[3] = {};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(px, py, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        return {rgb[0], rgb[1], rgb[2]};
    }

    TemporaryDirectory mDirectory{"halvenor-particle-frame-"};
};
} // namespace

// A white particle flies right at 200 units a second from the origin, over a
// blue sprite of a higher Z-order; frames of 0.5 s while the game is paused.
TEST_F(ParticleFrameGL, ParticlesDrawOverTheSpritesAndKeepMovingWhilePaused)
{
    gPaused = true;
    Space* space = NewSpace("Stage");
    CameraIn(space, "Cam");
    ZGameObject* backdrop = ObjectIn(space, "Backdrop", 0, 600, 10);
    TResource<Texture>* blue = FlatTexture(mDirectory, "Blue.png", {0, 0, 255});
    ASSERT_NE(blue, nullptr);
    backdrop->AddComponent(std::make_unique<Renderable>(blue->mPath, 0.016, 8));

    ZGameObject* fountain = ObjectIn(space, "Fountain", 0, 100, 0);
    auto* emitter =
        static_cast<ParticleEmitter*>(fountain->AddComponent(std::make_unique<ParticleEmitter>()));
    ParticleProperties& p = *emitter->mProperties;
    p.mTexture = FlatTexture(mDirectory, "White.png", {255, 255, 255});
    p.mInitialLV = {200, 0};
    p.mFinalLV = {200, 0};
    p.mMinTime = 100;
    p.mMaxTime = 100;

    Graphics().RenderFrame();
    ExpectPixelNear(WindowPixelAt(100), {255, 255, 255}, "first frame, the first particle");
    ExpectPixelNear(WindowPixelAt(200), {0, 0, 255}, "first frame, ahead of it");
    ExpectPixelNear(WindowPixelAt(-100), {0, 0, 255}, "first frame, behind the fountain");

    Graphics().RenderFrame();
    ExpectPixelNear(WindowPixelAt(200), {255, 255, 255}, "second frame, the first particle");
    ExpectPixelNear(WindowPixelAt(100), {255, 255, 255}, "second frame, the second particle");
    ExpectPixelNear(WindowPixelAt(-100), {0, 0, 255}, "second frame, behind the fountain");
    EXPECT_EQ(emitter->mActiveParticles.size(), 2u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ParticleFrameGL, ASpaceSeenByTwoCamerasRunsItsEmittersInEachPass)
{
    Space* space = NewSpace("Stage");
    CameraIn(space, "Cam");
    CameraIn(space, "Second");
    Space* empty = NewSpace("Empty");
    CameraIn(empty, "Elsewhere");
    auto* emitter = static_cast<ParticleEmitter*>(
        ObjectIn(space, "Fountain", 0, 10, 0)->AddComponent(std::make_unique<ParticleEmitter>()));
    emitter->mProperties->mMinTime = 100;
    emitter->mProperties->mMaxTime = 100;
    Graphics().RenderFrame();
    EXPECT_EQ(emitter->mActiveParticles.size(), 2u);
    Graphics().RenderFrame();
    EXPECT_EQ(emitter->mActiveParticles.size(), 4u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
