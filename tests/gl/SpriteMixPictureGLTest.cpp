// A whole picture of a level that mixes what the sprite path can do: shared
// and unshared pictures, every wrap mode on one picture, blend functions and
// factors, animated strips, flipped and rotated sprites, colour looks, a
// render target shown by a sprite, a light mask and a second camera on top.
// The frame is compared with a reference picture of the same level, so any
// change to how sprites draw (state kept between draws, buffers updated only
// when they change) must leave every pixel as it was.
//
// HALVENOR_WRITE_REFERENCE=1 writes the reference instead of comparing.
#include "FrameTest.h"

#include "core/FrameRateController.h"
#include "core/GlobalFlags.h"
#include "core/Space.h"
#include "core/TransformComp.h"
#include "core/WorldQueries.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "graphics/Renderable.h"
#include "graphics/Texture.h"
#include "resourcemanager/ResourceManager.h"
#include "support/WorldFixture.h"

#include <stb/stb_image_write.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr int kFrames = 4;
// One strip step per pass at a delay of 0.016 (the animation clock runs at
// an eighth of real time), one every other pass at 0.03.
constexpr double kFrameTime = 0.15;
// Mesa's rasteriser is exact; the margin only absorbs a rounding step should
// another build of it filter a texel differently.
constexpr int kTolerance = 2;

std::filesystem::path RenderTestData()
{
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / "render";
}

struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb; // rows top first
};

// The window's back buffer, rows top first (as image files keep them).
Picture ReadWindow(int width, int height)
{
    Picture picture{width, height, {}};
    std::vector<unsigned char> bottomUp(static_cast<std::size_t>(width * height * 3));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    const auto row = static_cast<std::size_t>(width * 3);
    for (int y = height - 1; y >= 0; --y)
        picture.rgb.insert(picture.rgb.end(), bottomUp.begin() + static_cast<long>(row) * y,
                           bottomUp.begin() + static_cast<long>(row) * (y + 1));
    return picture;
}

Picture ReadPng(const std::filesystem::path& path)
{
    const DecodedImage image = DecodeImageFile(path.string());
    Picture picture{image.width, image.height, {}};
    if (image.pixels == nullptr || image.channels != 3)
        return picture;
    const unsigned char* pixels = image.pixels.get();
    picture.rgb.assign(pixels, pixels + static_cast<std::size_t>(image.width * image.height * 3));
    return picture;
}

struct Difference
{
    int pixels = 0;  // pixels with a channel off by more than the tolerance
    int largest = 0; // the largest channel difference anywhere
    int firstX = -1; // the first such pixel, rows from the top
    int firstY = -1;
};

Difference Compare(const Picture& actual, const Picture& expected)
{
    Difference difference;
    for (std::size_t i = 0; i < actual.rgb.size(); i += 3)
    {
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(actual.rgb[i + c] - expected.rgb[i + c]));
        difference.largest = std::max(difference.largest, worst);
        if (worst <= kTolerance)
            continue;
        if (difference.pixels++ == 0)
        {
            const auto pixel = static_cast<int>(i / 3);
            difference.firstX = pixel % actual.width;
            difference.firstY = pixel / actual.width;
        }
    }
    return difference;
}

class SpriteMixPicture : public FrameTest
{
protected:
    SpriteMixPicture() : FrameTest(kFrameTime) {}

    void SetUp() override
    {
        FrameTest::SetUp();
        Graphics().Initialize(); // the creators of the level's cameras and sprites
        ASSERT_TRUE(ResizeWindow(Graphics().mWindow, kWidth, kHeight));
    }

    // Reads the level as a level load does (pictures from the repository's
    // Data), then gives the scene its light mask and lights part of it.
    void LoadLevel()
    {
        const ScopedWorkingDirectory inRepository(DataRoot());
        std::ifstream file(RenderTestData() / "SpriteMix.json");
        ASSERT_TRUE(file.good());
        gObjectManager.mLoadFinished = false;
        const bool read = gObjectManager.ReadLevel(file, "SpriteMix.json");
        gObjectManager.mLoadFinished = true;
        ASSERT_TRUE(read);

        auto* scene = dynamic_cast<Space*>(gObjectManager.FindByName("Scene_1"));
        ASSERT_NE(scene, nullptr);
        scene->CreateMask();
        ZGameObject* mask = gObjectManager.FindByName("MaskScene_1");
        ASSERT_NE(mask, nullptr);
        // Most of the scene in light; the right edge in the dark shows the
        // night pictures.
        ZGameObject* light = ChildOf(mask, "Lamp");
        light->mSpace = mask; // a mask space is no object's space of its own
        light->AddComponent(std::make_unique<Renderable>("Data/Sprites/luz.png", 0.016, 0));
        // The world update leaves a mask space's objects alone: place the
        // lamp's world block itself.
        for (Transform* at : {&light->mTransform->mLocal, &light->mTransform->mWorld})
        {
            at->positionX = -5.0f;
            at->positionY = 0.0f;
            at->scaleX = 34.0f;
            at->scaleY = 30.0f;
        }
    }
};
} // namespace

TEST_F(SpriteMixPicture, TheLevelDrawsAsItsReferencePicture)
{
    LoadLevel();
    if (HasFatalFailure())
        return;
    UpdateAllTransforms();
    for (int frame = 0; frame < kFrames; ++frame)
    {
        UpdateAllTransforms();
        Graphics().RenderFrame();
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "frame " << frame;
    }
    const Picture actual = ReadWindow(kWidth, kHeight);
    const std::filesystem::path reference = RenderTestData() / "SpriteMix.png";

    if (const char* write = std::getenv("HALVENOR_WRITE_REFERENCE");
        write != nullptr && std::string(write) == "1")
    {
        ASSERT_NE(
            stbi_write_png(reference.c_str(), kWidth, kHeight, 3, actual.rgb.data(), kWidth * 3),
            0);
        GTEST_SKIP() << "wrote " << reference;
    }

    const Picture expected = ReadPng(reference);
    ASSERT_EQ(expected.width, kWidth) << reference;
    ASSERT_EQ(expected.height, kHeight) << reference;
    ASSERT_EQ(expected.rgb.size(), actual.rgb.size());
    const Difference difference = Compare(actual, expected);
    EXPECT_EQ(difference.pixels, 0)
        << "pixels off by more than " << kTolerance << ", the first at (" << difference.firstX
        << ", " << difference.firstY << ") from the top left; largest difference "
        << difference.largest;
}
