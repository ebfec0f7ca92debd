// The sprite drawn for real: blending over what is there, day and night by
// the light mask, a strip's frames in order, targeting, and the GL objects a
// sprite owns. Each test draws one sprite with the shipped programs through a
// view of its own (ViewProj the identity: the unit quad covers the middle
// half of the target; scaled by 2 it covers all of it).
#include "GLTestWindow.h"

#include "core/FrameRateController.h"
#include "core/Space.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "factory/Factory.h"
#include "graphics/Camera.h"
#include "graphics/Renderable.h"
#include "resourcemanager/ResourceManager.h"
#include "support/WorldFixture.h"

#include <stb/stb_image_write.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using Pixel = std::array<int, 3>;

// The tolerance of 2 per channel absorbs rounding in blending and in 8-bit storage. Each channel
// is its own expectation, so a failure names the channel that is off.
void ExpectPixelNear(Pixel actual, Pixel expected, const std::string& where)
{
    for (std::size_t c = 0; c < 3; ++c)
        EXPECT_NEAR(actual[c], expected[c], 2) << where << ", channel " << c;
}

// 0 red, 1 green, 2 blue: the channel that clearly leads, or -1.
int DominantChannel(Pixel p)
{
    // Of equal channels max_element picks the first, and the other is then 0 below it, so a tie
    // gives -1. {255, 0, 0} gives 0, while {200, 160, 0} gives -1 because 200 - 160 is under 60.
    const auto top = std::max_element(p.begin(), p.end());
    for (std::size_t c = 0; c < 3; ++c)
        if (p.begin() + static_cast<long>(c) != top && *top - p[c] < 60)
            return -1;
    return static_cast<int>(top - p.begin());
}

GLint Integer(GLenum what)
{
    GLint value = 0;
    glGetIntegerv(what, &value);
    return value;
}
} // namespace

// The tests call Render() directly instead of drawing a whole frame, so the view matrix, frame
// time and current camera have to be set by this fixture or by the test itself. They live in
// shared singletons, and TearDown puts them back for the tests that follow.
class RenderableGL : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        ResourceManager::GetInstance()->Initialize();
        // With the identity matrix, world units are clip units: at scale 1 the quad runs from -0.5
        // to 0.5, which in a 64-pixel target is pixels 16 to 48.
        for (const IShader& shader : {Graphics().GetQuadShader(), Graphics().GetMaskShader()})
        {
            shader.Use();
            shader.SetMat4("ViewProj", IdentityMat4());
        }
        mSavedDeltaTime = FrameRateController::GetInstance()->mDeltaTime;
        // With no time passing, a sprite stays on its frame unless a test sets a delta itself.
        FrameRateController::GetInstance()->mDeltaTime = 0.0;
    }
    void TearDown() override
    {
        // A test may have pointed this at a Camera on its own stack, which is gone by now, so it
        // is cleared before the base class tears down.
        Graphics().mCurrentCamera = nullptr;
        Graphics().mUseRenderTargets = true;
        FrameRateController::GetInstance()->mDeltaTime = mSavedDeltaTime;
        GLTest::TearDown();
    }

    // A flat picture of `colour` (RGBA) in this test's folder, whose path has
    // no dot before the extension.
    std::string FlatPng(const std::string& name, int channels, std::array<unsigned char, 4> colour)
    {
        const std::string path = (mDirectory.Path() / name).string();
        std::vector<unsigned char> pixels;
        // Four pixels for the 2 x 2 picture, each taking only the first `channels` values; with 3
        // channels the alpha given by the caller is dropped.
        for (int i = 0; i < 4; ++i)
            pixels.insert(pixels.end(), colour.begin(), colour.begin() + channels);
        // The last argument is the length of a row in bytes: 2 pixels of 4 channels make 8, of 3
        // channels make 6.
        EXPECT_NE(stbi_write_png(path.c_str(), 2, 2, channels, pixels.data(), 2 * channels), 0);
        return path;
    }

    // Attaches `sprite` to `object` at scale (s, s), which initialises it.
    static Renderable* Attach(ZGameObject& object, std::unique_ptr<Renderable> sprite, float scale)
    {
        // The scale goes into both blocks, so the size is the same whichever of them is read.
        for (Transform* block : {&object.mTransform->mLocal, &object.mTransform->mWorld})
        {
            block->scaleX = scale;
            block->scaleY = scale;
        }
        // The object owns the sprite from here on; the pointer returned is only borrowed and must
        // not be used after the object is gone.
        return static_cast<Renderable*>(object.AddComponent(std::move(sprite)));
    }

    TemporaryDirectory mDirectory{"halvenor-sprite-"};
    double mSavedDeltaTime = 0.0;
};

TEST_F(RenderableGL, ATranslucentSpriteBlendsAsOrdinaryAlphaOverTheBackground)
{
    Offscreen target(64, 64);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    ZGameObject object;
    Renderable* sprite = Attach(
        object,
        std::make_unique<Renderable>(FlatPng("Veil.png", 4, {255, 255, 255, 128}), 0.016, 8), 1);
    ASSERT_NE(sprite->mDayTexture, nullptr);
    target.Bind();
    sprite->Render();

    // Alpha 128 / 255 is about 0.502. Green and blue become 255 * 0.502 + 0 * 0.498 = 128, while
    // red is 255 in both sprite and background and stays 255.
    ExpectPixelNear(target.Pixel(32, 32), {255, 128, 128}, "under the sprite");
    ExpectPixelNear(target.Pixel(4, 4), {255, 0, 0}, "beside the sprite");
    // The quad's corner lies at (16, 48). This point and the next are four pixels to either side
    // of it, so a wrong size or position shows up as well as a wrong colour.
    ExpectPixelNear(target.Pixel(20, 44), {255, 128, 128}, "inside the sprite's corner");
    ExpectPixelNear(target.Pixel(12, 52), {255, 0, 0}, "outside the sprite's corner");
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(Integer(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
    EXPECT_EQ(Integer(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderableGL, TheNightPictureShowsWhereTheMaskIsDarkOnceItsNameIsSetAgain)
{
    int w = 0;
    int h = 0;
    Graphics().WindowSize(w, h);
    ASSERT_GT(w, 0);

    // The light mask: dark on the left half, lit on the right.
    RenderTarget mask(-1, -1);
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // A clear ignores the viewport but obeys the scissor box, which confines the white to the
    // right half. The width w - w / 2 also covers the odd column: 1281 gives 640 dark and 641 lit.
    // Left enabled, the test would clip the draws below too.
    glEnable(GL_SCISSOR_TEST);
    glScissor(w / 2, 0, w - w / 2, h);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    Camera camera;
    camera.mHasMask = true;
    camera.mMaskTexture = &mask;
    Graphics().mCurrentCamera = &camera;

    // Greys: the colour adjustments leave them as they are.
    const std::string day = FlatPng("Stone.png", 3, {200, 200, 200, 255});
    FlatPng("Stone_night.png", 3, {40, 40, 40, 255});
    ZGameObject object;
    Renderable* sprite = Attach(object, std::make_unique<Renderable>(day, 0.016, 8), 2);
    // Only the first two elements are used, as x and y. A quarter and three quarters of the width
    // keep both samples far from the mask's edge in the middle.
    const Pixel dark{w / 4, h / 2, 0};
    const Pixel lit{3 * w / 4, h / 2, 0};

    // Loaded by Initialize just now: the day picture stands in for the night.
    Offscreen screen(w, h);
    sprite->Render();
    ExpectPixelNear(screen.Pixel(dark[0], dark[1]), {200, 200, 200}, "dark half, first load");
    ExpectPixelNear(screen.Pixel(lit[0], lit[1]), {200, 200, 200}, "lit half, first load");

    sprite->SetDayTexture(day);
    // Were the two textures still the same, the dark half would show 200 again and the check below
    // would fail without telling why.
    ASSERT_NE(sprite->mNightTexture, sprite->mDayTexture);
    screen.Bind();
    sprite->Render();
    ExpectPixelNear(screen.Pixel(dark[0], dark[1]), {40, 40, 40}, "dark half");
    ExpectPixelNear(screen.Pixel(lit[0], lit[1]), {200, 200, 200}, "lit half");

    // After a masked draw the three units hold no texture; unit 2 is active.
    EXPECT_EQ(Integer(GL_ACTIVE_TEXTURE), GL_TEXTURE2);
    // This loop changes the active unit, so the active unit had to be checked before it. The
    // binding query answers for the active unit only.
    for (const GLenum unit : {GL_TEXTURE0, GL_TEXTURE1, GL_TEXTURE2})
    {
        glActiveTexture(unit);
        EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), 0) << "unit " << unit - GL_TEXTURE0;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderableGL, AStripShowsItsFramesInOrderAndWrapsAround)
{
    ZGameObject object;
    auto made = std::make_unique<Renderable>("Data/Sprites/Strip3.png", 0.125, 8);
    // Set before attaching, because attaching initialises the sprite.
    made->frames = 3;
    Renderable* sprite = nullptr;
    {
        // The picture's path is relative, so the working directory is switched to the data folder
        // just for the load and restored at the end of the block.
        const ScopedWorkingDirectory inData(DataRoot());
        sprite = Attach(object, std::move(made), 2);
    }
    ASSERT_NE(sprite->mDayTexture, nullptr);
    ASSERT_EQ(sprite->mDayTexture->mWidth, 48);

    Offscreen target(32, 32);
    std::vector<int> shown;
    // Seven draws take the three-frame strip past its end twice. A delta of 1.0 moves it by
    // exactly one frame.
    for (int draw = 0; draw < 7; ++draw)
    {
        // The first draw shows frame 0; then each draw's second steps once.
        FrameRateController::GetInstance()->mDeltaTime = draw == 0 ? 0.0 : 1.0;
        target.Bind();
        glClear(GL_COLOR_BUFFER_BIT);
        sprite->Render();
        shown.push_back(DominantChannel(target.Pixel(16, 16)));
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
}

TEST_F(RenderableGL, InitialisingAgainFreesTheOldMeshAndTheSpriteFreesItsOwn)
{
    ZGameObject object;
    Renderable* sprite = Attach(
        object, std::make_unique<Renderable>(FlatPng("Mesh.png", 3, {9, 9, 9, 255}), 0.016, 8), 1);
    const std::vector<GLuint> before{sprite->mVAO, sprite->mPositionVBO, sprite->mUVBO};
    sprite->Initialize();
    const std::vector<GLuint> after{sprite->mVAO, sprite->mPositionVBO, sprite->mUVBO};
    ASSERT_TRUE(glIsVertexArray(after[0]));
    ASSERT_TRUE(glIsBuffer(after[1]) && glIsBuffer(after[2]));
    // An old name is either gone or handed out again for the new mesh.
    const auto reused = [&](GLuint name)
    { return std::find(after.begin(), after.end(), name) != after.end(); };
    // If GL hands a freed name straight out again, glIsVertexArray is true for it although the old
    // mesh is gone, so a name found in `after` also passes.
    EXPECT_TRUE(!glIsVertexArray(before[0]) || reused(before[0]));
    EXPECT_TRUE(!glIsBuffer(before[1]) || reused(before[1]));
    EXPECT_TRUE(!glIsBuffer(before[2]) || reused(before[2]));

    // Removing hands ownership back to the test. The GL names are checked only after both Shutdown
    // and the destructor have run, so this does not tell which of them frees the mesh.
    std::unique_ptr<IComp> removed = object.RemoveComponent(sprite);
    removed->Shutdown();
    removed.reset();
    EXPECT_FALSE(glIsVertexArray(after[0]));
    EXPECT_FALSE(glIsBuffer(after[1]));
    EXPECT_FALSE(glIsBuffer(after[2]));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderableGL, ATargetingSpriteShowsACamerasRenderTargetAndNothingWithoutTargets)
{
    auto* screens = new Space();
    screens->mSpace = screens;
    screens->mName = "RenderableGLScreens";
    ZGameObject* cameraObject = ChildOf(screens, "Cam");
    auto* camera = static_cast<Camera*>(cameraObject->AddComponent(std::make_unique<Camera>()));
    camera->mViewRect = {640, 360};
    camera->AddTargetTexture();
    ASSERT_NE(camera->mTargetTexture, nullptr);

    ZGameObject* monitor = ChildOf(screens, "Monitor");
    auto made =
        std::make_unique<Renderable>(FlatPng("Glass.png", 3, {255, 255, 255, 255}), 0.016, 8);
    // The sprite finds its source by space name and camera name, so these must match the names
    // given above. The lookup waits for the first draw with render targets on.
    made->mTargeting = true;
    made->mTargetSpaceName = "RenderableGLScreens";
    made->mTargetCameraName = "Cam";
    Renderable* sprite = Attach(*monitor, std::move(made), 2);

    // Render targets switched off: not drawn, nothing looked up.
    Graphics().mUseRenderTargets = false;
    Offscreen target(16, 16);
    sprite->Render();
    // The sprite's own picture is white, so black here means that nothing was drawn, not even that
    // picture.
    ExpectPixelNear(target.Pixel(8, 8), {0, 0, 0}, "render targets off");
    EXPECT_TRUE(sprite->mTargetLookupPending);

    Graphics().mUseRenderTargets = true;
    target.Bind();
    sprite->Render();
    EXPECT_FALSE(sprite->mTargetLookupPending);
    // The sprite only points at the colour texture; the camera's render target owns it.
    EXPECT_EQ(sprite->mDayTexture, camera->mTargetTexture->mColor.get());
    // The space's first child draws into a target: the sprite takes its view.
    EXPECT_EQ(monitor->mTransform->mLocal.scaleX, 640.0f);
    EXPECT_EQ(monitor->mTransform->mLocal.scaleY, 360.0f);
    // A render target's rows run bottom-up.
    EXPECT_EQ(sprite->mUVs[0].y, 1.0f);
    EXPECT_EQ(sprite->mUVs[1].y, 0.0f);

    // This takes down the children, and the space itself is left for the test to delete.
    screens->DestroySubtree();
    delete screens;
}

TEST_F(RenderableGL, TheSplashLevelShowsItsLogoLargeInTheMiddleOfItsCamerasView)
{
    // Both component types need a creator before the level is loaded.
    RegisterCreator<Renderable>(*Factory::GetInstance());
    RegisterCreator<Camera>(*Factory::GetInstance());
    {
        const ScopedWorkingDirectory inData(DataRoot());
        gObjectManager.LoadLevel("SarvoltLogo.json");
    }
    ASSERT_EQ(gObjectManager.mObjects.size(), 1u);
    ZGameObject* space = gObjectManager.mObjects[0];
    Camera* camera = FindSpaceCamera(space);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->mOwner, space->mChildren.front());
    EXPECT_EQ(camera->mViewRect.x, 1280.0f);
    EXPECT_EQ(camera->mViewRect.y, 720.0f);
    EXPECT_FALSE(camera->mHasMask);
    EXPECT_EQ(camera->mTargetTexture, nullptr);
    const std::vector<Renderable*> sprites = Graphics().RenderablesOf(space);
    ASSERT_EQ(sprites.size(), 1u);
    Renderable* logo = sprites.front();
    ASSERT_NE(logo->mDayTexture, nullptr);
    EXPECT_EQ(logo->mDayTexture->mWidth, 256);

    int w = 0;
    int h = 0;
    Graphics().WindowSize(w, h);
    Offscreen screen(w, h);
    const IShader quad = Graphics().GetQuadShader();
    quad.Use();
    // Replaces the fixture's identity matrix, so the logo is placed as the level's own camera sees
    // it.
    quad.SetMat4("ViewProj", camera->ViewProjMatrix());
    logo->Render();

    // 768 of the view's 1280 units wide, centred: 60 % of the width.
    const int halfWidth = static_cast<int>(0.3 * w);
    const auto lit = [](Pixel p) { return p[0] + p[1] + p[2] > 60; };
    // In a window 1280 wide, halfWidth is 384 and the logo spans x 256 to 1024. The samples at 264
    // and 1016 must be lit, those at 248 and 1032 dark, which pins each end to within 8 pixels.
    EXPECT_TRUE(lit(screen.Pixel(w / 2 - halfWidth + 8, h / 2))) << "left end of the logo";
    EXPECT_TRUE(lit(screen.Pixel(w / 2 + halfWidth - 8, h / 2))) << "right end of the logo";
    EXPECT_FALSE(lit(screen.Pixel(w / 2 - halfWidth - 8, h / 2))) << "left of the logo";
    EXPECT_FALSE(lit(screen.Pixel(w / 2 + halfWidth + 8, h / 2))) << "right of the logo";
    EXPECT_FALSE(lit(screen.Pixel(w / 2, h / 10))) << "below the logo";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    gObjectManager.DestroyAll();
}
