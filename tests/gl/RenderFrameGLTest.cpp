// Whole frames drawn by the renderer into the window (or a camera's render
// target) and read back: painter's order by Z, cameras by render order,
// disabled cameras, debug lines, render targets across a window resize, the
// light mask, and sprite animation while paused. Every world here is built of
// spaces with cameras and sprites of flat colours; positions on screen follow
// from the camera's view rectangle and the letterboxed viewport.
#include "FrameTest.h"
#include "TexturePicture.h"

#include "core/FrameRateController.h"
#include "core/GlobalFlags.h"
#include "core/Space.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "graphics/Camera.h"
#include "graphics/DebugLineBuffer.h"
#include "graphics/Renderable.h"
#include "graphics/Texture.h"
#include "resourcemanager/ResourceManager.h"
#include "support/WorldFixture.h"

#include <stb/stb_image_write.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace
{
using Pixel = std::array<int, 3>;

constexpr Pixel kBlack{0, 0, 0};
constexpr Pixel kRed{255, 0, 0};
constexpr Pixel kGreen{0, 255, 0};
constexpr Pixel kBlue{0, 0, 255};
constexpr Pixel kYellow{255, 255, 0};
constexpr Pixel kWhite{255, 255, 255};

bool Near(Pixel a, Pixel b)
{
    for (std::size_t c = 0; c < 3; ++c)
        if (std::abs(a[c] - b[c]) > 2)
            return false;
    return true;
}

void ExpectPixelNear(Pixel actual, Pixel expected, const std::string& where)
{
    EXPECT_TRUE(Near(actual, expected))
        << where << ": (" << actual[0] << ", " << actual[1] << ", " << actual[2] << "), expected ("
        << expected[0] << ", " << expected[1] << ", " << expected[2] << ")";
}

// 0 red, 1 green, 2 blue: the channel that clearly leads, or -1.
int DominantChannel(Pixel p)
{
    const auto top = std::max_element(p.begin(), p.end());
    for (std::size_t c = 0; c < 3; ++c)
        if (p.begin() + static_cast<long>(c) != top && *top - p[c] < 60)
            return -1;
    return static_cast<int>(top - p.begin());
}

struct WindowPoint
{
    int x = 0;
    int y = 0;
};

// A pixel of the window's back buffer, rows from the bottom.
Pixel WindowPixel(WindowPoint at)
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    unsigned char rgb[3] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(at.x, at.y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

// A one-pixel line may land on either side of a pixel edge: true when any
// pixel of the row from x - 2 to x + 2 has the colour.
bool LineAt(WindowPoint at, Pixel colour)
{
    for (int dx = -2; dx <= 2; ++dx)
        if (Near(WindowPixel({at.x + dx, at.y}), colour))
            return true;
    return false;
}

GLint RenderbufferSize(GLuint renderbuffer, GLenum which)
{
    GLint value = 0;
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, which, &value);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return value;
}

// A rectangle in world units: centre and size.
struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
};

void Place(ZGameObject& object, Rect rect, float z)
{
    for (Transform* block : {&object.mTransform->mLocal, &object.mTransform->mWorld})
    {
        block->positionX = rect.x;
        block->positionY = rect.y;
        block->scaleX = rect.width;
        block->scaleY = rect.height;
        block->zOrder = z;
    }
}

// A camera object at (x, y) with the usual 1280 x 720 view.
Camera* CameraIn(ZGameObject* space, const std::string& name, int renderOrder, float x = 0,
                 float y = 0)
{
    ZGameObject* object = ChildOf(space, name);
    Place(*object, {x, y, 1, 1}, 0);
    auto* camera = static_cast<Camera*>(object->AddComponent(std::make_unique<Camera>()));
    camera->mRenderOrder = renderOrder;
    camera->mViewRect = {1280.0f, 720.0f};
    return camera;
}

Renderable* SpriteIn(ZGameObject* space, const std::string& name, const std::string& picture,
                     Rect rect, float z = 0, int blendDestination = 8)
{
    ZGameObject* object = ChildOf(space, name);
    auto* sprite = static_cast<Renderable*>(
        object->AddComponent(std::make_unique<Renderable>(picture, 0.016, blendDestination)));
    Place(*object, rect, z); // after the picture, which may size its object
    return sprite;
}

class RenderFrameGL : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        mWindowWidth = mStartWidth;
        mWindowHeight = mStartHeight;
    }

    void Frame()
    {
        Graphics().RenderFrame();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // The window pixel at world point (x, y) as `camera` shows it.
    WindowPoint OnScreen(const Camera& camera, float x, float y) const
    {
        const Viewport viewport = LetterboxViewport(mWindowWidth, mWindowHeight);
        const Transform& at = camera.mOwner->mTransform->mLocal;
        const float u = (x - at.positionX) / camera.mViewRect.x + 0.5f;
        const float v = (y - at.positionY) / camera.mViewRect.y + 0.5f;
        return {static_cast<int>(viewport.x + u * viewport.width),
                static_cast<int>(viewport.y + v * viewport.height)};
    }

    // A 2 x 2 picture of one opaque colour in this test's folder (whose path
    // has no dot before the extension, so its night name is plain).
    std::string FlatPng(const std::string& name, Pixel colour)
    {
        const std::string path = (mDirectory.Path() / name).string();
        std::vector<unsigned char> pixels;
        for (int i = 0; i < 4; ++i)
            for (const int c : colour)
                pixels.push_back(static_cast<unsigned char>(c));
        EXPECT_NE(stbi_write_png(path.c_str(), 2, 2, 3, pixels.data(), 6), 0);
        return path;
    }

    TemporaryDirectory mDirectory{"halvenor-frame-"};
    int mWindowWidth = 0; // as the test has set it
    int mWindowHeight = 0;
};
} // namespace

// Red and blue overlap in the middle; a full-view green sprite listed last
// but of the lowest Z stays behind both. Equal Z-orders keep the list order
// frame after frame, so the sprite listed later stays on top.
TEST_F(RenderFrameGL, SpritesAreDrawnInAscendingZOrderAndEqualZKeepsTheListOrder)
{
    struct Case
    {
        float redZ;
        float blueZ;
        bool redListedFirst;
        Pixel onTop;
    };
    const Case cases[] = {
        {5, 1, true, kRed},   {5, 1, false, kRed}, {1, 5, true, kBlue},
        {1, 5, false, kBlue}, {2, 2, true, kBlue}, {2, 2, false, kRed},
    };
    const std::string red = FlatPng("Red.png", kRed);
    const std::string blue = FlatPng("Blue.png", kBlue);
    const std::string green = FlatPng("Green.png", kGreen);

    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "red Z " << c.redZ << ", blue Z " << c.blueZ
                     << (c.redListedFirst ? ", red" : ", blue") << " listed first");
        Space* space = NewSpace("Stage");
        const Camera* camera = CameraIn(space, "Cam", 0);
        const auto addRed = [&] {
            return SpriteIn(space, "Red", red, {-100, 0, 400, 300}, c.redZ);
        };
        const auto addBlue = [&] {
            return SpriteIn(space, "Blue", blue, {100, 0, 400, 300}, c.blueZ);
        };
        Renderable* first = c.redListedFirst ? addRed() : addBlue();
        Renderable* second = c.redListedFirst ? addBlue() : addRed();
        Renderable* back = SpriteIn(space, "Back", green, {0, 0, 1280, 720}, -3);

        for (int frame = 0; frame < 3; ++frame)
        {
            SCOPED_TRACE(testing::Message() << "frame " << frame);
            Frame();
            ExpectPixelNear(WindowPixel(OnScreen(*camera, 0, 0)), c.onTop, "overlap");
            ExpectPixelNear(WindowPixel(OnScreen(*camera, -250, 0)), kRed, "red alone");
            ExpectPixelNear(WindowPixel(OnScreen(*camera, 250, 0)), kBlue, "blue alone");
            ExpectPixelNear(WindowPixel(OnScreen(*camera, 0, 300)), kGreen, "background");
            const float firstZ = c.redListedFirst ? c.redZ : c.blueZ;
            const float secondZ = c.redListedFirst ? c.blueZ : c.redZ;
            const std::vector<Renderable*> sorted =
                firstZ <= secondZ ? std::vector<Renderable*>{back, first, second}
                                  : std::vector<Renderable*>{back, second, first};
            EXPECT_EQ(Graphics().RenderablesOf(space), sorted);
        }
        gObjectManager.DestroyAll();
    }
}

// Each space fills the view with its own colour; the camera of the higher
// render order is drawn last, so its colour is what the window shows,
// whatever order the cameras registered in. The order is looked at again
// every frame.
TEST_F(RenderFrameGL, CamerasDrawInAscendingRenderOrderSoTheHighestShows)
{
    Space* front = NewSpace("Front");
    Camera* frontCamera = CameraIn(front, "Cam", 2);
    SpriteIn(front, "Wall", FlatPng("Red.png", kRed), {0, 0, 1280, 720});
    Space* back = NewSpace("Back");
    Camera* backCamera = CameraIn(back, "Cam", -1);
    SpriteIn(back, "Wall", FlatPng("Blue.png", kBlue), {0, 0, 1280, 720});
    ASSERT_EQ(Graphics().mCameras, (std::vector<Camera*>{frontCamera, backCamera}));

    Frame();
    ExpectPixelNear(WindowPixel(OnScreen(*frontCamera, 0, 0)), kRed, "order 2 over order -1");
    ExpectPixelNear(WindowPixel(OnScreen(*frontCamera, -600, -340)), kRed, "a corner");
    EXPECT_EQ(Graphics().mCameras, (std::vector<Camera*>{backCamera, frontCamera}));
    EXPECT_EQ(Graphics().mCurrentCamera, frontCamera);
    // Both passes took the letterboxed viewport of the window.
    const Viewport viewport = LetterboxViewport(mWindowWidth, mWindowHeight);
    for (const Camera* camera : {frontCamera, backCamera})
    {
        EXPECT_EQ(camera->mViewportPosition.x, viewport.x);
        EXPECT_EQ(camera->mViewportPosition.y, viewport.y);
        EXPECT_EQ(camera->mViewportDimension.x, viewport.width);
        EXPECT_EQ(camera->mViewportDimension.y, viewport.height);
    }

    frontCamera->mRenderOrder = -5;
    Frame();
    ExpectPixelNear(WindowPixel(OnScreen(*frontCamera, 0, 0)), kBlue, "after the swap");
    EXPECT_EQ(Graphics().mCurrentCamera, backCamera);
}

// The disabled camera's space has a full-view green sprite and a white line;
// an enabled camera elsewhere draws its own yellow line. Only the yellow line
// shows, every queue is empty after the frame, and once the camera is enabled
// again the white line is gone for good (it was discarded, not kept).
TEST_F(RenderFrameGL, ADisabledCameraDrawsNothingAndItsSpacesLinesAreDiscarded)
{
    Space* dark = NewSpace("Dark");
    Camera* darkCamera = CameraIn(dark, "Cam", 5);
    SpriteIn(dark, "Wall", FlatPng("Green.png", kGreen), {0, 0, 1280, 720});
    darkCamera->mActive = false;
    Space* lit = NewSpace("Lit");
    Camera* litCamera = CameraIn(lit, "Cam", 0);

    Graphics().AddDebugLine2D({200, -100}, {200, 100}, {1, 1, 1, 1}, dark);
    Graphics().AddDebugLine2D({-200, -100}, {-200, 100}, {1, 1, 0, 1}, lit);
    Frame();
    ExpectPixelNear(WindowPixel(OnScreen(*litCamera, 0, 0)), kBlack, "the disabled space's wall");
    EXPECT_FALSE(LineAt(OnScreen(*darkCamera, 200, 0), kWhite)) << "the disabled space's line";
    EXPECT_TRUE(LineAt(OnScreen(*litCamera, -200, 0), kYellow)) << "the enabled space's line";
    EXPECT_EQ(DebugLinesOf(dark).mCount, 0u);
    EXPECT_EQ(DebugLinesOf(lit).mCount, 0u);
    // The last camera drawn, not the last one sorted.
    EXPECT_EQ(Graphics().mCurrentCamera, litCamera);

    darkCamera->mActive = true;
    Frame();
    ExpectPixelNear(WindowPixel(OnScreen(*darkCamera, 0, 0)), kGreen, "enabled again");
    EXPECT_FALSE(LineAt(OnScreen(*darkCamera, 200, 0), kWhite)) << "the discarded line";
    EXPECT_TRUE(LineAt(OnScreen(*darkCamera, 200, 0), kGreen));
}

// Two cameras on one space, 400 units apart: the space's one queued line
// shows at two places in the window, one for each pass.
TEST_F(RenderFrameGL, EveryCameraOfASpaceDrawsItsDebugLines)
{
    Space* space = NewSpace("Stage");
    const Camera* left = CameraIn(space, "Left", 0);
    const Camera* right = CameraIn(space, "Right", 1, -400, 0);
    const WindowPoint byLeft = OnScreen(*left, 100, 0);
    const WindowPoint byRight = OnScreen(*right, 100, 0);
    ASSERT_GT(byRight.x - byLeft.x, 100);

    Graphics().AddDebugLine2D({100, -100}, {100, 100}, {1, 1, 0, 1}, space);
    Frame();
    EXPECT_TRUE(LineAt(byLeft, kYellow)) << "drawn by the first camera";
    EXPECT_TRUE(LineAt(byRight, kYellow)) << "drawn by the second camera";
    EXPECT_FALSE(LineAt({(byLeft.x + byRight.x) / 2, byLeft.y}, kYellow)) << "between the two";
    EXPECT_FALSE(LineAt(OnScreen(*left, 100, 150), kYellow)) << "beyond the line's end";
    EXPECT_EQ(DebugLinesOf(space).mCount, 0u);

    // Nothing queued again: the next frame has no line.
    Frame();
    EXPECT_FALSE(LineAt(byLeft, kYellow));
    EXPECT_FALSE(LineAt(byRight, kYellow));
}

// A camera with a render target draws into it, not into the window. After
// the window turns 1000 x 1000, the next pass re-allocates the target at that
// size (colour and depth) and draws into its letterboxed middle band.
TEST_F(RenderFrameGL, ARenderTargetFollowsTheWindowSizeOnTheNextPass)
{
    Space* space = NewSpace("Screens");
    Camera* camera = CameraIn(space, "Cam", 0);
    camera->AddTargetTexture();
    ASSERT_NE(camera->mTargetTexture, nullptr);
    const RenderTarget& target = *camera->mTargetTexture;
    SpriteIn(space, "Wall", FlatPng("Red.png", kRed), {0, 0, 1280, 720});

    Frame();
    ExpectPixelNear(WindowPixel(OnScreen(*camera, 0, 0)), kBlack, "the window");
    TexturePicture drawn = ReadTexture(target.mColor->mId);
    ASSERT_EQ(drawn.width, mWindowWidth);
    ExpectPixelNear(drawn.At(drawn.width / 2, drawn.height / 2), kRed, "the target");

    ASSERT_TRUE(ResizeWindow(Graphics().mWindow, 1000, 1000));
    mWindowWidth = 1000;
    mWindowHeight = 1000;
    Frame();
    EXPECT_EQ(target.mColor->mWidth, 1000);
    EXPECT_EQ(target.mColor->mHeight, 1000);
    drawn = ReadTexture(target.mColor->mId);
    EXPECT_EQ(drawn.width, 1000);
    EXPECT_EQ(drawn.height, 1000);
    EXPECT_EQ(RenderbufferSize(target.mDepthBuffer, GL_RENDERBUFFER_WIDTH), 1000);
    EXPECT_EQ(RenderbufferSize(target.mDepthBuffer, GL_RENDERBUFFER_HEIGHT), 1000);
    glBindFramebuffer(GL_FRAMEBUFFER, target.mFramebuffer);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER),
              static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ASSERT_EQ(drawn.rgb.size(), 1000u * 1000u * 3u);

    // The viewport is (0, 218, 1000, 562); the target is cleared around it.
    ExpectPixelNear(drawn.At(500, 500), kRed, "the middle");
    ExpectPixelNear(drawn.At(5, 225), kRed, "just inside the bottom edge");
    ExpectPixelNear(drawn.At(995, 775), kRed, "just inside the top edge");
    ExpectPixelNear(drawn.At(500, 210), kBlack, "below the viewport");
    ExpectPixelNear(drawn.At(500, 790), kBlack, "above the viewport");
    EXPECT_EQ(camera->mViewportPosition.y, 218.75f);
    EXPECT_EQ(camera->mViewportDimension.y, 562.5f);
}

// A full-view wall, day picture yellow, night picture dark blue, under a
// space camera with a light mask; one white light square drawn additively in
// the mask space, left of centre. The wall shows its day picture under the
// light and its night picture everywhere else.
TEST_F(RenderFrameGL, TheLightMaskShowsDayUnderTheLightAndNightElsewhere)
{
    constexpr Pixel kDay{240, 200, 40};
    constexpr Pixel kNight{20, 40, 160};
    const std::string day = FlatPng("Wall.png", kDay);
    FlatPng("Wall_night.png", kNight);

    Space* space = NewSpace("Main");
    Camera* camera = CameraIn(space, "Cam", 0);
    Renderable* wall = SpriteIn(space, "Wall", day, {0, 0, 1280, 720});
    // The night picture is taken from the second time the name is set.
    wall->SetDayTexture(day);
    ASSERT_NE(wall->mNightTexture, wall->mDayTexture);
    Place(*wall->mOwner, {0, 0, 1280, 720}, 0);

    space->CreateMask();
    Space* mask = Graphics().FindSpaceByName("MaskMain");
    ASSERT_NE(mask, nullptr);
    ASSERT_TRUE(camera->mHasMask);
    ASSERT_NE(camera->mMaskTexture, nullptr);

    // Where a light would put its object: under the mask space, placed by
    // its world block (a mask space does not compose transforms).
    auto* lightObject = new ZGameObject(); // owned by the mask space from here
    lightObject->mSpace = mask;
    lightObject->SetParent(mask);
    lightObject->mName = "Light";
    lightObject->AddComponent(std::make_unique<Renderable>(FlatPng("Light.png", kWhite), 0.016, 0));
    Place(*lightObject, {-300, 0, 200, 200}, 0);

    for (int frame = 0; frame < 2; ++frame)
    {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        Frame();
        ExpectPixelNear(WindowPixel(OnScreen(*camera, -300, 0)), kDay, "under the light");
        ExpectPixelNear(WindowPixel(OnScreen(*camera, -300, 80)), kDay, "inside its edge");
        ExpectPixelNear(WindowPixel(OnScreen(*camera, -300, 120)), kNight, "just above it");
        ExpectPixelNear(WindowPixel(OnScreen(*camera, 400, 0)), kNight, "far from the light");
        ExpectPixelNear(WindowPixel(OnScreen(*camera, 600, -340)), kNight, "a far corner");
    }
}

// A three-frame strip (red, green, blue) steps once per pass by the frame
// time while the game is paused; with a second camera on its space it steps
// twice a frame.
TEST_F(RenderFrameGL, WhilePausedSpritesStillAnimateOncePerCameraPass)
{
    Space* space = NewSpace("Stage");
    const Camera* camera = CameraIn(space, "Cam", 0);
    auto strip = std::make_unique<Renderable>("Data/Sprites/Strip3.png", 0.125, 8);
    strip->frames = 3;
    ZGameObject* object = ChildOf(space, "Strip");
    Renderable* sprite = nullptr;
    {
        const ScopedWorkingDirectory inData(DataRoot());
        sprite = static_cast<Renderable*>(object->AddComponent(std::move(strip)));
    }
    ASSERT_NE(sprite->mDayTexture, nullptr);
    Place(*object, {0, 0, 600, 600}, 0);

    gPaused = true;
    FrameRateController& clock = *FrameRateController::GetInstance();
    std::vector<int> shown;
    for (int frame = 0; frame < 5; ++frame)
    {
        // The first frame shows frame 0; then each frame's second (an eighth
        // of it on the strip's clock) is one step.
        clock.mDeltaTime = frame == 0 ? 0.0 : 1.0;
        Frame();
        shown.push_back(DominantChannel(WindowPixel(OnScreen(*camera, 0, 0))));
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 1}));

    CameraIn(space, "Second", 1);
    Frame();
    EXPECT_EQ(sprite->mFrameIndex, 0) << "two steps on from frame 1";
}

// --- GL state kept between sprites ------------------------------------------

namespace
{
// A drawable of its own that sets GL state the way other drawables do
// (another picture, program, vertex array and blend) and draws nothing.
class StateScrambler : public Renderable
{
public:
    ZENTRIK_TYPE(StateScrambler, Renderable)

    // `picture` rather than the default sprite, which this test's scratch
    // folder lacks (its failed load would stay cached for later suites).
    StateScrambler(const std::string& picture, GLuint otherTexture)
        : Renderable(picture, 0.016, 8), mOtherTexture(otherTexture)
    {
    }
    void Render() override
    {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, mOtherTexture);
        glUseProgram(0);
        glBindVertexArray(0);
        glBlendFunc(GL_ZERO, GL_ZERO);
    }

private:
    GLuint mOtherTexture;
};

// A sprite whose own draw first sets a blend that would hide it, then draws
// as every sprite does: what it set must not be taken for the sprites' state.
class BlendFirstSprite : public Renderable
{
public:
    ZENTRIK_TYPE(BlendFirstSprite, Renderable)

    using Renderable::Renderable;
    void Render() override
    {
        glBlendFunc(GL_ZERO, GL_ZERO);
        Renderable::Render();
    }
};
} // namespace

TEST_F(RenderFrameGL, StateSetBehindTheRendererBetweenFramesIsSetAgain)
{
    const std::string red = FlatPng("Red.png", kRed);
    const std::string blue = FlatPng("Blue.png", kBlue);
    Space* space = NewSpace("Stage");
    const Camera* camera = CameraIn(space, "Cam", 0);
    SpriteIn(space, "Red", red, {0, 0, 400, 300});
    Frame();
    ExpectPixelNear(WindowPixel(OnScreen(*camera, 0, 0)), kRed, "first frame");

    // What a tool or an editor window may leave behind between two frames.
    const Renderable* other = SpriteIn(space, "Other", blue, {5000, 0, 1, 1});
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, other->mDayTexture->mId);
    glUseProgram(0);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ZERO, GL_ZERO);
    glBlendEquation(GL_FUNC_REVERSE_SUBTRACT);

    Frame();
    ExpectPixelNear(WindowPixel(OnScreen(*camera, 0, 0)), kRed, "second frame");
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

TEST_F(RenderFrameGL, ADrawableWithStateOfItsOwnLeavesTheNextSpriteItsPicture)
{
    const std::string red = FlatPng("Red.png", kRed);
    const std::string blue = FlatPng("Blue.png", kBlue);
    Space* space = NewSpace("Stage");
    const Camera* camera = CameraIn(space, "Cam", 0);
    // Two sprites of one picture around the drawable, so the second would
    // find its picture, program, vertex array and blend "already set".
    const Renderable* other = SpriteIn(space, "Other", blue, {5000, 0, 1, 1}, -1);
    SpriteIn(space, "Left", red, {-300, 0, 200, 200}, 0);
    ZGameObject* middle = ChildOf(space, "Middle");
    middle->AddComponent(std::make_unique<StateScrambler>(red, other->mDayTexture->mId));
    Place(*middle, {0, 0, 1, 1}, 1);
    SpriteIn(space, "Right", red, {300, 0, 200, 200}, 2);
    ZGameObject* last = ChildOf(space, "Last");
    last->AddComponent(std::make_unique<BlendFirstSprite>(red, 0.016, 8));
    Place(*last, {0, 250, 200, 100}, 3);

    for (int frame = 0; frame < 2; ++frame)
    {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        Frame();
        ExpectPixelNear(WindowPixel(OnScreen(*camera, -300, 0)), kRed, "before the drawable");
        ExpectPixelNear(WindowPixel(OnScreen(*camera, 300, 0)), kRed, "after the drawable");
        ExpectPixelNear(WindowPixel(OnScreen(*camera, 0, 250)), kRed,
                        "a sprite that set a blend of its own first");
    }
}

TEST_F(RenderFrameGL, AGLErrorOfASpritesDrawIsReportedWithTheRenderersPlace)
{
    const std::string red = FlatPng("Red.png", kRed);
    Space* space = NewSpace("Stage");
    CameraIn(space, "Cam", 0);
    Renderable* sprite = SpriteIn(space, "Strip", red, {0, 0, 400, 300});
    // A strip draws from its own vertex array; one GL never made fails.
    sprite->frames = 2;
    sprite->BuildFrameUVs();
    const GLuint own = sprite->mVAO;
    sprite->mVAO = 0x7FFFFFF0;

    testing::internal::CaptureStdout();
    Graphics().RenderFrame();
    const std::string report = testing::internal::GetCapturedStdout();
    sprite->mVAO = own;

    EXPECT_NE(report.find("GL_INVALID_OPERATION - "), std::string::npos) << report;
    EXPECT_NE(report.find("engine/graphics/Render"), std::string::npos) << report;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
