// The darkness overlay's picture: a 16:9 vignette, clear where the player
// stands and dark toward the view's edges, with an identical night face so
// that a masked camera shows it alike under a lamp and away from it.
#include "unit/data/DataFiles.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace
{
struct Picture
{
    struct Free
    {
        void operator()(unsigned char* pixels) const { stbi_image_free(pixels); }
    };
    std::unique_ptr<unsigned char, Free> data;
    int width = 0;
    int height = 0;

    // The alpha at a point given as fractions of the width and height.
    int AlphaAt(float u, float v) const
    {
        const int x = static_cast<int>(u * static_cast<float>(width - 1));
        const int y = static_cast<int>(v * static_cast<float>(height - 1));
        return data.get()[(y * width + x) * 4 + 3];
    }
};

Picture ReadRgba(const std::filesystem::path& path)
{
    Picture picture;
    int channels = 0;
    picture.data.reset(
        stbi_load(path.string().c_str(), &picture.width, &picture.height, &channels, 4));
    if (!picture.data)
        throw std::runtime_error("cannot decode " + path.string());
    return picture;
}
} // namespace

TEST(DarknessData, TheOverlayIsAVignetteWithAnIdenticalNightFace)
{
    const Picture day = ReadRgba(RepositoryData() / "Sprites" / "Darkness.png");
    const Picture night = ReadRgba(RepositoryData() / "Sprites" / "Darkness_night.png");
    EXPECT_EQ(day.width * 9, day.height * 16);
    ASSERT_EQ(night.width, day.width);
    ASSERT_EQ(night.height, day.height);
    const std::size_t bytes =
        static_cast<std::size_t>(day.width) * static_cast<std::size_t>(day.height) * 4;
    EXPECT_TRUE(std::equal(day.data.get(), day.data.get() + bytes, night.data.get()));

    // On screen is the middle 1/2.9 of the picture: fractions 0.328 to 0.672.
    EXPECT_EQ(day.AlphaAt(0.5f, 0.5f), 0) << "the middle of the view";
    const int edge = day.AlphaAt(0.33f, 0.5f);
    const int corner = day.AlphaAt(0.33f, 0.33f);
    EXPECT_GT(edge, 64) << "the view's left edge";
    EXPECT_GE(corner, edge) << "a corner of the view";
    EXPECT_LE(corner, 128) << "at most half, which the script doubles";
}
