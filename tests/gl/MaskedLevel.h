#pragma once
// Levels of one space "Main" read as the game reads them and drawn by the
// renderer's window: a camera seeing 32 x 18 world units, flat pictures
// written for the test, and lamps whose light the mask space draws from the
// repository's "Data/Sprites/luz.png". Pixels are read back from the window
// at world points.
#include "FrameTest.h"

#include "core/TransformComp.h"
#include "core/WorldQueries.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "factory/Factory.h"
#include "game/LightSwitch.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsManager.h"

#include <stb/stb_image_write.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace masked_level
{
using nlohmann::json;
using Pixel = std::array<int, 3>;

inline json ObjectJson(const std::string& name, float x, float y, float width, float height,
                       float z, json comps)
{
    return {{".Obj:", nullptr},
            {".name", name},
            {"Position", {{"x", x}, {"y", y}}},
            {"Scale", {{"x", width}, {"y", height}}},
            {"Orientation", 0.0},
            {"Z-Order", z},
            {"comps", std::move(comps)},
            {"children", nullptr}};
}

inline json CameraJson()
{
    return {{".type", "Camera"},
            {"mNear", 1.0},
            {"mFar", 1000.0},
            {"mViewportPosition", {{"x", 0.0}, {"y", 0.0}}},
            {"mViewportDimension", {{"x", 32.0}, {"y", 18.0}}},
            {"mHasTargetTexture", false},
            {"mRenderOrder", 0},
            {"mTargeting", false},
            {"mHasMask", false}};
}

// A sprite as the editor saves one, with ordinary alpha blending.
inline json SpriteJson(const std::string& day, const std::string& night)
{
    return {{".type", "Renderable"},
            {"filenameDay", day},
            {"filenameNight", night},
            {"frames", 1},
            {"delay", 0.016},
            {"mBorderMode", 0},
            {"mColorShift.r", 0.0},
            {"mColorShift.g", 0.0},
            {"mColorShift.b", 0.0},
            {"mAlpha", 1.0},
            {"mBrightness", 0.0},
            {"mSaturation", 0.5},
            {"mContrast", 1.0},
            {"mBlendingFunction", 0},
            {"mBlendParamDST", 8},
            {"mBlendParamSRC", 4},
            {"mTexSize", {{"x", 1.0}, {"y", 1.0}}},
            {"mTargeting", false},
            {"mTargetSpaceName", ""},
            {"mTargetCameraName", ""},
            {"mLoop", true}};
}

inline json LightingJson(float radius)
{
    return {{".type", "Lighting"}, {"radius", radius}};
}

// A level of the space "Main" holding its camera "Cam" first, then `objects`.
inline json LevelOf(std::vector<json> objects)
{
    json main = ObjectJson("Main", 0, 0, 1, 1, 0, json::array());
    main["children"] = json::array({ObjectJson("Cam", 0, 0, 1, 1, 0, json::array({CameraJson()}))});
    for (json& object : objects)
        main["children"].push_back(std::move(object));
    return {{"..Spaces", json::array({std::move(main)})}};
}

inline bool Near(Pixel a, Pixel b, int tolerance)
{
    for (std::size_t c = 0; c < 3; ++c)
        if (std::abs(a[c] - b[c]) > tolerance)
            return false;
    return true;
}

inline ::testing::AssertionResult PixelNear(Pixel actual, Pixel expected, int tolerance = 8)
{
    if (Near(actual, expected, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual[0] << ", " << actual[1] << ", " << actual[2] << "), expected ("
           << expected[0] << ", " << expected[1] << ", " << expected[2] << ")";
}

class MaskedLevelGL : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        Graphics().Initialize(); // the creators of cameras, sprites and lights
        RegisterCreator<LightSwitch>(*Factory::GetInstance());
        mLoadFinishedBefore = gObjectManager.mLoadFinished;
        gObjectManager.mLoadFinished = true;
    }
    void TearDown() override
    {
        FrameTest::TearDown();
        gObjectManager.mLoadFinished = mLoadFinishedBefore;
    }

    // Reads `level` as a level load does, from the repository's folder (so
    // that the lights find their picture).
    void ReadLevel(const json& level)
    {
        const ScopedWorkingDirectory inRepository(DataRoot());
        std::istringstream in(level.dump());
        gObjectManager.mLoadFinished = false;
        const bool read = gObjectManager.ReadLevel(in, "MaskedLevel.json");
        gObjectManager.mLoadFinished = true;
        ASSERT_TRUE(read);
    }

    // One frame: the world update, then the drawing.
    void Frame()
    {
        UpdateAllTransforms();
        Graphics().RenderFrame();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // The window's pixel at world point (x, y), as the level's camera shows it.
    Pixel At(float x, float y) const
    {
        const ZGameObject* cam = gObjectManager.FindByName("Cam_1");
        if (cam == nullptr)
            return {-1, -1, -1};
        const auto* camera = cam->GetExactComponent<Camera>();
        int width = 0;
        int height = 0;
        mGraphics->WindowSize(width, height);
        const Viewport viewport = LetterboxViewport(width, height);
        const Transform& at = cam->mTransform->mLocal;
        const float u = (x - at.positionX) / camera->mViewRect.x + 0.5f;
        const float v = (y - at.positionY) / camera->mViewRect.y + 0.5f;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        unsigned char rgb[3] = {};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(static_cast<int>(viewport.x + u * viewport.width),
                     static_cast<int>(viewport.y + v * viewport.height), 1, 1, GL_RGB,
                     GL_UNSIGNED_BYTE, rgb);
        return {rgb[0], rgb[1], rgb[2]};
    }

    // A 2 x 2 opaque picture of `colour` in this test's folder, whose path
    // has no dot before the extension; its absolute path.
    std::string FlatPng(const std::string& name, Pixel colour)
    {
        const std::string path = (mPictures.Path() / name).string();
        std::vector<unsigned char> pixels;
        for (int i = 0; i < 4; ++i)
            for (const int c : colour)
                pixels.push_back(static_cast<unsigned char>(c));
        EXPECT_NE(stbi_write_png(path.c_str(), 2, 2, 3, pixels.data(), 6), 0);
        return path;
    }

    TemporaryDirectory mPictures{"halvenor-masked-"};
    bool mLoadFinishedBefore = true;
};
} // namespace masked_level
