// What a camera's depth range ("mNear", "mFar") clips. A sprite's Z-order
// orders the drawing but never reaches the vertices: the model matrix is the
// 2D one widened with z 0, so every sprite lies on the z = 0 plane, 20 units
// in front of the camera. A range holding eye distance 20 shows sprites of any
// Z-order (the level-end fader at 50, a menu highlight 100 above its item);
// a range that leaves 20 out shows nothing at all. A skeleton is different:
// its model matrix takes the world block's Z-order as z, so one whose world
// Z-order a script raised (a wall trigger's spawn at 50) lies behind a camera
// of near plane 1 and is clipped; a near plane of -200 shows it, and so
// does GL's depth clamping.
#include "FrameTest.h"

#include "core/Space.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "graphics/Camera.h"
#include "graphics/Mat4.h"
#include "graphics/Renderable.h"
#include "graphics/SpineSkeletonComp.h"
#include "physics/Mat3.h"
#include "support/WorldFixture.h"

#include <stb/stb_image_write.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Pixel = std::array<int, 3>;

constexpr Pixel kBlack{0, 0, 0};
constexpr Pixel kRed{255, 0, 0};
constexpr Pixel kWhite{255, 255, 255};

bool Near(Pixel a, Pixel b)
{
    for (std::size_t c = 0; c < 3; ++c)
        if (std::abs(a[c] - b[c]) > 2)
            return false;
    return true;
}

std::string Describe(Pixel p)
{
    return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) +
           ")";
}

void Place(ZGameObject& object, float x, float y, float width, float height, float z)
{
    for (Transform* block : {&object.mTransform->mLocal, &object.mTransform->mWorld})
    {
        block->positionX = x;
        block->positionY = y;
        block->scaleX = width;
        block->scaleY = height;
        block->zOrder = z;
    }
}

// A level camera read as a level file gives it: 32 x 18 world units (the
// saved viewport dimension), with "mNear" and "mFar" as given.
Camera* CameraIn(ZGameObject* space, float nearPlane, float farPlane)
{
    ZGameObject* object = ChildOf(space, "Cam");
    Place(*object, 0, 0, 1, 1, 0);
    auto camera = std::make_unique<Camera>();
    camera->FromJson({{"mNear", nearPlane},
                      {"mFar", farPlane},
                      {"mViewportPosition", {{"x", 0.0}, {"y", 0.0}}},
                      {"mViewportDimension", {{"x", 32.0}, {"y", 18.0}}},
                      {"mHasTargetTexture", false},
                      {"mRenderOrder", 0},
                      {"mTargeting", false},
                      {"mHasMask", false}});
    EXPECT_EQ(camera->mNear, nearPlane);
    EXPECT_EQ(camera->mFar, farPlane);
    return static_cast<Camera*>(object->AddComponent(std::move(camera)));
}

Renderable* SpriteIn(ZGameObject* space, const std::string& picture, float x, float width, float z)
{
    ZGameObject* object = ChildOf(space, "Sprite");
    auto* sprite = static_cast<Renderable*>(
        object->AddComponent(std::make_unique<Renderable>(picture, 0.016, 8)));
    Place(*object, x, 0, width, 18, z); // after the picture, which may size its object
    return sprite;
}

class CameraDepthRangeGL : public FrameTest
{
protected:
    void Frame()
    {
        Graphics().RenderFrame();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // The window pixel at world point (x, 0) of a 32 x 18 camera at the origin.
    Pixel PixelAt(float x) const
    {
        const Viewport viewport = LetterboxViewport(mStartWidth, mStartHeight);
        const float u = x / 32.0f + 0.5f;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        unsigned char rgb[3] = {};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(static_cast<int>(viewport.x + u * viewport.width),
                     static_cast<int>(viewport.y + 0.5f * viewport.height), 1, 1, GL_RGB,
                     GL_UNSIGNED_BYTE, rgb);
        return {rgb[0], rgb[1], rgb[2]};
    }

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

    // A skeleton whose one slot shows a red 2 x 2 unit square around its
    // position (300 export units to the world unit), at (x, 0) with its world
    // Z-order at `z`, as a script that spawns it would leave it.
    void FigureIn(ZGameObject* space, float x, float z)
    {
        FlatPng("red.png", kRed);
        std::ofstream(mDirectory.Path() / "figure.atlas")
            << "red.png\nsize: 2, 2\nfilter: Nearest, Nearest\nred\nbounds: 0, 0, 2, 2\n";
        const nlohmann::json region = {
            {"path", "red"}, {"x", 0}, {"y", 0}, {"width", 600}, {"height", 600}};
        const nlohmann::json skeleton = {
            {"skeleton", {{"spine", "4.2.00"}}},
            {"bones", {{{"name", "root"}}}},
            {"slots", {{{"name", "square"}, {"bone", "root"}, {"attachment", "square"}}}},
            {"skins", {{{"name", "default"}, {"attachments", {{"square", {{"square", region}}}}}}}},
            {"animations", {{"still", {{"bones", nlohmann::json::object()}}}}}};
        std::ofstream(mDirectory.Path() / "figure.json") << skeleton.dump();

        ZGameObject* object = ChildOf(space, "Figure");
        const ScopedWorkingDirectory inData(DataRoot()); // the default export and the shaders
        auto figure = std::make_unique<SpineSkeletonComp>();
        figure->FromJson({{"AnimName", "still"},
                          {"Path", (mDirectory.Path() / "figure").string()},
                          {"flip", 1},
                          {"loop", true},
                          {"active", true}});
        object->AddComponent(std::move(figure));
        Place(*object, x, 0, 1, 1, z);
    }

    TemporaryDirectory mDirectory{"halvenor-depth-"};
};
} // namespace

// Eight red sprites side by side, each of another Z-order, under cameras of
// several depth ranges: all of them show while the range holds eye distance
// 20, none when it does not.
TEST_F(CameraDepthRangeGL, SpritesOfAnyZOrderShowExactlyWhenTheRangeHoldsEyeDistanceTwenty)
{
    const std::string red = FlatPng("Red.png", kRed);
    const float zOrders[] = {-500, 0, 19, 20, 21, 50, 110, 900};
    struct Range
    {
        float nearPlane;
        float farPlane;
        bool shows;
    };
    const Range ranges[] = {
        {1, 1000, true},    // the constructor's and the shipped levels' range
        {-200, 1000, true}, // a negative near plane
        {-1000, -100, false}, {19.9f, 1000, true}, {20.1f, 1000, false},
        {25, 1000, false},    {1, 20.1f, true},    {1, 19.9f, false},
    };
    for (const Range& range : ranges)
    {
        SCOPED_TRACE(testing::Message()
                     << "near " << range.nearPlane << ", far " << range.farPlane);
        Space* space = NewSpace("Main");
        CameraIn(space, range.nearPlane, range.farPlane);
        for (std::size_t i = 0; i < std::size(zOrders); ++i)
            SpriteIn(space, red, -14.0f + 4.0f * static_cast<float>(i), 2.0f, zOrders[i]);
        Frame();
        for (std::size_t i = 0; i < std::size(zOrders); ++i)
        {
            const Pixel pixel = PixelAt(-14.0f + 4.0f * static_cast<float>(i));
            EXPECT_TRUE(Near(pixel, range.shows ? kRed : kBlack))
                << "Z-order " << zOrders[i] << ": " << Describe(pixel);
        }
        gObjectManager.DestroyAll();
    }
}

// Skeletons at world Z-orders 0 to 300 side by side: under the shipped
// range (near 1) those above 19 lie behind the camera and vanish; a near
// plane of -200 shows every one up to 220. With GL's depth clamping on (the
// renderer never tests depth) nothing is clipped, whatever the range.
TEST_F(CameraDepthRangeGL, ASkeletonRaisedAboveNineteenNeedsANegativeNearPlane)
{
    const float zOrders[] = {0, 19, 21, 50, 219, 300};
    struct Range
    {
        float nearPlane;
        bool depthClamp;
        float highestShown;
    };
    const Range ranges[] = {{1, false, 19}, {-200, false, 220}, {1, true, 1000}};
    for (const Range& range : ranges)
    {
        SCOPED_TRACE(testing::Message()
                     << "near " << range.nearPlane << (range.depthClamp ? ", depth clamp" : ""));
        Space* space = NewSpace("Main");
        CameraIn(space, range.nearPlane, 1000);
        for (std::size_t i = 0; i < std::size(zOrders); ++i)
            FigureIn(space, -12.5f + 5.0f * static_cast<float>(i), zOrders[i]);
        if (range.depthClamp)
            glEnable(GL_DEPTH_CLAMP);
        Frame();
        glDisable(GL_DEPTH_CLAMP);
        for (std::size_t i = 0; i < std::size(zOrders); ++i)
        {
            const Pixel pixel = PixelAt(-12.5f + 5.0f * static_cast<float>(i));
            const bool shown = zOrders[i] <= range.highestShown;
            EXPECT_TRUE(Near(pixel, shown ? kRed : kBlack))
                << "world Z-order " << zOrders[i] << ": " << Describe(pixel);
        }
        gObjectManager.DestroyAll();
    }
}

// The Z-order is the z of the transform block, and the model matrix the
// sprites draw with leaves it out: a block at Z 50 maps its centre to the
// same clip depth as one at Z 0.
TEST_F(CameraDepthRangeGL, TheModelMatrixLeavesTheZOrderOut)
{
    Space* space = NewSpace("Main");
    const Camera* camera = CameraIn(space, 1, 1000);
    Transform block;
    block.zOrder = 50.0f;
    const Mat4 model = WidenToMat4(ModelMatrix(block.As2D()));
    EXPECT_EQ(model.m[14], 0.0f);
    const Mat4 clip = MultiplyMat4(camera->ViewProjMatrix(), model);
    // Eye distance 20 within 1 to 1000: inside the clip volume.
    EXPECT_GT(clip.m[14], -1.0f);
    EXPECT_LT(clip.m[14], 1.0f);
}

// A translucent white highlight 100 above its red item, as the options menu
// draws it: the item shows through, lightened.
TEST_F(CameraDepthRangeGL, AHighlightAHundredAboveItsItemDrawsOverIt)
{
    Space* space = NewSpace("Main");
    CameraIn(space, 1, 1000);
    SpriteIn(space, FlatPng("Red.png", kRed), 0, 10, 12);
    Renderable* highlight = SpriteIn(space, FlatPng("White.png", kWhite), 0, 4, 112);
    highlight->mAlpha = 0.5f;
    Frame();
    const Pixel under = PixelAt(0);
    EXPECT_TRUE(Near(under, {255, 128, 128}) || Near(under, {255, 127, 127})) << Describe(under);
    EXPECT_TRUE(Near(PixelAt(4), kRed)) << Describe(PixelAt(4));
}

// The mask camera that lights make keeps the constructor's range (1 to
// 1000) whatever its space camera's is; a light sprite at Z 50 still lights
// the wall, under a space camera of the usual range and of a negative near
// plane alike.
TEST_F(CameraDepthRangeGL, TheMaskCameraShowsALightAtZFiftyUnderEitherRange)
{
    constexpr Pixel kDay{240, 200, 40};
    constexpr Pixel kNight{20, 40, 160};
    const std::string day = FlatPng("Wall.png", kDay);
    FlatPng("Wall_night.png", kNight);
    const std::string light = FlatPng("Light.png", kWhite);

    for (const float nearPlane : {1.0f, -200.0f})
    {
        SCOPED_TRACE(testing::Message() << "space camera's near plane " << nearPlane);
        Space* space = NewSpace("Main");
        Camera* camera = CameraIn(space, nearPlane, 1000);
        Renderable* wall = SpriteIn(space, day, 0, 32, 0);
        wall->SetDayTexture(day); // the night picture comes with the second setting
        Place(*wall->mOwner, 0, 0, 32, 18, 0);

        space->CreateMask();
        ASSERT_TRUE(camera->mHasMask);
        Space* mask = Graphics().FindSpaceByName("MaskMain");
        ASSERT_NE(mask, nullptr);
        const Camera* maskCamera = mask->mChildren.front()->GetExactComponent<Camera>();
        ASSERT_NE(maskCamera, nullptr);
        EXPECT_EQ(maskCamera->mNear, 1.0f);
        EXPECT_EQ(maskCamera->mFar, 1000.0f);

        auto* lightObject = new ZGameObject(); // owned by the mask space from here
        lightObject->mSpace = mask;
        lightObject->SetParent(mask);
        lightObject->mName = "Light";
        lightObject->AddComponent(std::make_unique<Renderable>(light, 0.016, 0));
        Place(*lightObject, -8, 0, 4, 4, 50);

        Frame();
        EXPECT_TRUE(Near(PixelAt(-8), kDay)) << "under the light: " << Describe(PixelAt(-8));
        EXPECT_TRUE(Near(PixelAt(8), kNight)) << "away from it: " << Describe(PixelAt(8));
        gObjectManager.DestroyAll();
    }
}
