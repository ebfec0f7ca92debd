// Image decoding and the format and wrap tables of textures (no GL needed).
#include "graphics/Texture.h"
#include "support/TemporaryDirectory.h"

#include <stb/stb_image_write.h>

#include <fstream>
#include <gtest/gtest.h>
#include <vector>

namespace
{
// Googletest builds a new fixture object for each test, so no test sees the pictures or the pixel
// bytes of another.
class TextureDecode : public ::testing::Test
{
protected:
    // Writes a PNG of width x height with `channels` channels; byte i of the
    // pixel data is i * 7 + channels (mod 256), so every byte differs from its
    // neighbours.
    std::string WritePng(const std::string& name, int width, int height, int channels)
    {
        std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height * channels));
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<unsigned char>(i * 7 + static_cast<std::size_t>(channels));
        const std::string path = (mDirectory.Path() / name).string();
        // The last argument is the row stride in bytes; width * channels means rows without
        // padding. A failed write returns 0 and is reported with EXPECT, since ASSERT cannot be
        // used in a function that returns a value.
        EXPECT_NE(
            stbi_write_png(path.c_str(), width, height, channels, pixels.data(), width * channels),
            0);
        // The bytes of the latest picture stay here for comparison with the decoded ones; the next
        // call replaces them.
        mWritten = pixels;
        return path;
    }

    TemporaryDirectory mDirectory{"halvenor-texture."};
    std::vector<unsigned char> mWritten;
};
} // namespace

// Two channels are left out because they do not come back as stored; the grey and alpha test
// covers them.
TEST_F(TextureDecode, KeepsTheImagesOwnChannelsForOneThreeAndFour)
{
    for (const int channels : {1, 3, 4})
    {
        const std::string path = WritePng("c" + std::to_string(channels) + ".png", 5, 3, channels);
        const DecodedImage image = DecodeImageFile(path);
        // Stops the test here on a failed decode, before the comparison below reads through a null
        // pointer.
        ASSERT_TRUE(image.pixels) << channels;
        EXPECT_EQ(image.width, 5);
        EXPECT_EQ(image.height, 3);
        EXPECT_EQ(image.channels, channels);
        // PNG is lossless, so the bytes must match exactly: 5 x 3 x 3 = 45 of them for three
        // channels.
        EXPECT_TRUE(std::equal(mWritten.begin(), mWritten.end(), image.pixels.get()))
            << channels << " channels";
    }
}

TEST_F(TextureDecode, GreyAndAlphaComesBackAsRgbaWithGreySpread)
{
    const DecodedImage image = DecodeImageFile(WritePng("ga.png", 3, 2, 2));
    ASSERT_TRUE(image.pixels);
    EXPECT_EQ(image.channels, 4);
    for (std::size_t pixel = 0; pixel < 6; ++pixel)
    {
        // Two bytes per pixel were written and four come back. Pixel 1 was written from bytes 2
        // and 3 as 16 and 23, so its RGBA is 16, 16, 16, 23.
        const unsigned char grey = mWritten[pixel * 2];
        const unsigned char alpha = mWritten[pixel * 2 + 1];
        const unsigned char* rgba = image.pixels.get() + pixel * 4;
        EXPECT_EQ(rgba[0], grey) << pixel;
        EXPECT_EQ(rgba[1], grey) << pixel;
        EXPECT_EQ(rgba[2], grey) << pixel;
        EXPECT_EQ(rgba[3], alpha) << pixel;
    }
}

TEST_F(TextureDecode, MissingOrUndecodableFileGivesNothing)
{
    const std::string garbage = (mDirectory.Path() / "garbage.png").string();
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the loop decodes it.
    std::ofstream(garbage, std::ios::binary) << "not an image at all";
    // Three ways to fail: no such file, a file that is no image, and a folder.
    for (const std::string& path :
         {(mDirectory.Path() / "missing.png").string(), garbage, mDirectory.Path().string()})
    {
        const DecodedImage image = DecodeImageFile(path);
        EXPECT_FALSE(image.pixels) << path;
        EXPECT_EQ(image.width, 0) << path;
        EXPECT_EQ(image.height, 0) << path;
        EXPECT_EQ(image.channels, 0) << path;
    }
}

TEST(TextureTables, FormatByChannelCount)
{
    // 0 stands for no format. Two channels have none, in line with the decoder turning grey and
    // alpha into four.
    const std::pair<int, GLenum> cases[] = {{0, 0},      {1, GL_RED},  {2, 0},
                                            {3, GL_RGB}, {4, GL_RGBA}, {5, 0}};
    for (const auto& [channels, format] : cases)
        EXPECT_EQ(TextureFormatForChannels(channels), format) << channels;
}

TEST(TextureTables, WrapParameterByMode)
{
    // Modes 0 to 3 are valid; -1 and 4 check both sides of that range, and each mode outside it
    // gives 0.
    const std::pair<int, GLenum> cases[] = {{0, GL_REPEAT},
                                            {1, GL_MIRRORED_REPEAT},
                                            {2, GL_CLAMP_TO_EDGE},
                                            {3, GL_CLAMP_TO_BORDER},
                                            {-1, 0},
                                            {4, 0},
                                            {7, 0}};
    for (const auto& [mode, wrap] : cases)
        EXPECT_EQ(WrapParameterForMode(mode), wrap) << mode;
}
