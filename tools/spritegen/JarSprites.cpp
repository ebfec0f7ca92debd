#include "JarSprites.h"

#include "Sprites.h"

#include <cmath>

namespace
{
constexpr int kWidth = 64;
constexpr int kHeight = 72;
constexpr Rgba kClear{0, 0, 0, 0};

struct JarColours
{
    Rgba outline;
    Rgba clay;
    Rgba light; // the side toward the light
    Rgba band;
    Rgba rim;
};

constexpr JarColours kDay{{104, 48, 26, 255},
                          {176, 92, 52, 255},
                          {214, 140, 92, 255},
                          {120, 58, 32, 255},
                          {196, 120, 70, 255}};
constexpr JarColours kNight{{26, 28, 52, 255},
                            {58, 52, 84, 255},
                            {84, 80, 118, 255},
                            {38, 36, 64, 255},
                            {70, 66, 102, 255}};

// The whole jar: belly, neck and rim, each with a one-pixel outline; the
// belly's bottom touches the picture's lower edge.
Image Jar(const JarColours& colours)
{
    Image image(kWidth, kHeight, 4);
    FillEllipse(image, 32, 47, 25, 25, colours.outline);
    FillRect(image, 21, 10, 43, 30, colours.outline);
    FillRoundedRect(image, 15, 3, 49, 13, 3.0f, colours.outline);

    FillEllipse(image, 32, 47, 23, 23, colours.clay);
    FillRect(image, 22, 11, 42, 30, colours.clay);
    FillRoundedRect(image, 16, 4, 48, 12, 2.5f, colours.rim);
    // Light from the left: a soft stripe down the belly and the neck.
    FillEllipse(image, 21, 44, 5, 14, colours.light);
    FillRect(image, 25, 13, 28, 28, colours.light);
    // A dark band round the belly, curved as the belly is.
    for (int x = 10; x < 55; ++x)
    {
        const float u = (static_cast<float>(x) - 32.0f) / 23.0f;
        const int sag = static_cast<int>(std::lround(3.0f * (1.0f - u * u)));
        FillRect(image, x, 48 + sag, x + 1, 52 + sag, colours.band);
    }
    return image;
}
} // namespace

Image MakeJar()
{
    return Jar(kDay);
}

Image MakeJarAtNight()
{
    return Jar(kNight);
}

Image MakeBrokenJar()
{
    Image image = Jar(kDay);
    // The missing piece: a jagged bite out of the right shoulder and the rim.
    FillPolygon(image,
                {{30, 0},
                 {64, 0},
                 {64, 46},
                 {57, 40},
                 {52, 43},
                 {48, 33},
                 {42, 30},
                 {39, 21},
                 {34, 17},
                 {32, 8}},
                kClear);
    // The broken edge and a crack running down from it.
    DrawLine(image, {42, 30}, {48, 33}, 1.5f, kDay.outline);
    DrawLine(image, {48, 33}, {52, 43}, 1.5f, kDay.outline);
    DrawLine(image, {52, 43}, {57, 40}, 1.5f, kDay.outline);
    DrawLine(image, {42, 30}, {31, 45}, 1.2f, kDay.outline);
    DrawLine(image, {31, 45}, {35, 58}, 1.2f, kDay.outline);
    // Shards on the ground either side.
    FillPolygon(image, {{50, 71}, {57, 63}, {62, 71}}, kDay.clay);
    FillPolygon(image, {{1, 71}, {5, 65}, {10, 71}}, kDay.band);
    return image;
}

void AddJarSprites(std::vector<SpriteFile>& sprites)
{
    sprites.push_back({"Jar.png", MakeJar()});
    sprites.push_back({"Jar_night.png", MakeJarAtNight()});
    sprites.push_back({"Jar_Broken.png", MakeBrokenJar()});
}
