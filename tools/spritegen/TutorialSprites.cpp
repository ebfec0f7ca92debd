#include "TutorialSprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
constexpr Rgba kClear{0, 0, 0, 0};

// A repeatable value in [0, 1) for a pair of integers, so every run paints
// the same speckles.
float Hash(int x, int y, int seed)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFu) / 65536.0f;
}

std::uint8_t Channel(float value)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
}

Rgba Scaled(Rgba colour, float factor)
{
    return {Channel(colour.r * factor), Channel(colour.g * factor), Channel(colour.b * factor),
            colour.a};
}

Rgba Mixed(Rgba a, Rgba b, float t)
{
    auto lerp = [t](std::uint8_t from, std::uint8_t to)
    { return Channel(static_cast<float>(from) + (static_cast<float>(to) - from) * t); };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

// Floor division and remainder, for block indexes left of zero.
int FloorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// --- ground ----------------------------------------------------------------

struct FloorColours
{
    Rgba capEdge; // the lit rim of the cap
    Rgba moss;
    Rgba stone;
    Rgba mortar;
};

Image Ground(const FloorColours& c)
{
    constexpr int width = 64;
    constexpr int height = 320;
    constexpr int capDepth = 12;
    constexpr int courseHeight = 20;
    constexpr int blockWidth = 32; // two blocks per tile, so the tile repeats sideways
    Image image(width, height, 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Moss hangs a little below the cap, in drips four pixels wide.
            const int drip = static_cast<int>(Hash(x / 4, 0, 7) * 5.0f);
            const float speckle = 0.94f + 0.12f * Hash(x, y, 1);
            if (y < 3)
            {
                image.Set(x, y, Scaled(c.capEdge, speckle));
                continue;
            }
            if (y < capDepth + drip)
            {
                const float t = Hash(x / 2, y / 2, 2) < 0.3f ? 0.35f : 0.0f;
                image.Set(x, y, Scaled(Mixed(c.moss, c.stone, t), speckle));
                continue;
            }
            const int course = (y - capDepth) / courseHeight;
            const int inCourse = (y - capDepth) % courseHeight;
            const int offset = (course % 2) * (blockWidth / 2);
            const int block = FloorDiv(x - offset, blockWidth);
            const int inBlock = x - offset - block * blockWidth;
            // Deeper courses sink into the dark.
            const float depth =
                1.0f - 0.55f * static_cast<float>(y - capDepth) / (height - capDepth);
            if (inCourse < 2 || inBlock < 2)
            {
                image.Set(x, y, Scaled(c.mortar, depth));
                continue;
            }
            const float tint = 0.82f + 0.3f * Hash(((block % 2) + 2) % 2, course, 3);
            // A lighter top row of pixels on each block reads as its upper face.
            const float face = inCourse < 4 ? 1.12f : 1.0f;
            image.Set(x, y, Scaled(c.stone, tint * depth * speckle * face));
        }
    return image;
}

// --- backdrop --------------------------------------------------------------

struct HallColours
{
    Rgba top;
    Rgba bottom;
    Rgba mortar;
    Rgba sky;
    Rgba skyLow;
    Rgba sill;
};

// Inside the arched opening of a window centred on x = cx.
bool InWindow(float px, float py, float cx)
{
    constexpr float halfWidth = 14.0f;
    constexpr float archCentre = 42.0f; // y of the arch's centre
    constexpr float bottom = 88.0f;
    if (std::fabs(px - cx) > halfWidth || py > bottom)
        return false;
    if (py >= archCentre)
        return true;
    return std::hypot(px - cx, py - archCentre) <= halfWidth;
}

Image Hall(const HallColours& c, bool stars)
{
    constexpr int width = 256;
    constexpr int height = 144;
    constexpr int courseHeight = 24;
    constexpr int blockWidth = 32;
    const float windows[] = {72.0f, 184.0f};
    Image image(width, height, 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            const float down = py / height;
            // Darker towards the sides, as far from the light as the hall goes.
            const float side = std::fabs(px / width - 0.5f) * 2.0f;
            const float vignette = 1.0f - 0.25f * side * side;

            const float* window = nullptr;
            for (const float& cx : windows)
                if (InWindow(px, py, cx))
                    window = &cx;
            if (window != nullptr)
            {
                Rgba sky = Mixed(c.sky, c.skyLow, std::clamp((py - 28.0f) / 60.0f, 0.0f, 1.0f));
                // A mullion and a transom cross each window.
                const bool bar = std::fabs(px - *window) < 1.0f || std::fabs(py - 60.0f) < 1.0f;
                if (stars && Hash(x, y, 9) > 0.985f)
                    sky = Mixed(sky, {255, 255, 255, 255}, 0.7f);
                image.Set(x, y, bar ? Scaled(c.mortar, 0.8f) : sky);
                continue;
            }
            // The sill: a lighter band under each window.
            bool sill = false;
            for (const float cx : windows)
                sill = sill || (std::fabs(px - cx) <= 18.0f && py > 88.0f && py <= 93.0f);
            if (sill)
            {
                image.Set(x, y, Scaled(c.sill, vignette));
                continue;
            }

            const int course = y / courseHeight;
            const int offset = (course % 2) * (blockWidth / 2);
            const int block = FloorDiv(x - offset, blockWidth);
            const int inBlock = x - offset - block * blockWidth;
            const Rgba wall = Mixed(c.top, c.bottom, down);
            if (y % courseHeight == 0 || inBlock == 0)
            {
                image.Set(x, y, Scaled(c.mortar, vignette));
                continue;
            }
            const float tint = 0.9f + 0.16f * Hash(block, course, 4);
            const float speckle = 0.97f + 0.06f * Hash(x, y, 5);
            image.Set(x, y, Scaled(wall, tint * speckle * vignette));
        }
    return image;
}

// --- hook ring ---------------------------------------------------------------

Image Ring(Rgba metal, Rgba outline, float ambient)
{
    constexpr int size = 64;
    constexpr float centre = 32.0f;
    constexpr float tubeCentre = 22.0f; // radius of the tube's middle
    constexpr float tubeRadius = 4.5f;
    // Light from the top left, towards the viewer (image y runs down).
    const float lx = -0.5f, ly = -0.6f, lz = 0.62f;
    const float ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    Image image(size, size, 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float dx = static_cast<float>(x) + 0.5f - centre;
            const float dy = static_cast<float>(y) + 0.5f - centre;
            const float r = std::hypot(dx, dy);
            const float t = (r - tubeCentre) / tubeRadius; // -1 inner rim, 1 outer rim
            if (std::fabs(t) > 1.22f)
                continue;
            if (std::fabs(t) > 1.0f)
            {
                image.Set(x, y, outline);
                continue;
            }
            // The tube's surface normal: along the radius by t, towards the viewer by the rest.
            const float nz = std::sqrt(1.0f - t * t);
            const float nx = r > 0.0f ? t * dx / r : 0.0f;
            const float ny = r > 0.0f ? t * dy / r : 0.0f;
            const float diffuse = std::max(0.0f, (nx * lx + ny * ly + nz * lz) / ll);
            const float shine = std::pow(diffuse, 24.0f) * 0.7f;
            Rgba colour = Scaled(metal, ambient + (1.0f - ambient) * 1.1f * diffuse);
            colour = Mixed(colour, {255, 255, 255, 255}, shine);
            image.Set(x, y, colour);
        }
    // The collar that holds the ring, at twelve o'clock.
    FillRect(image, 27, 2, 37, 11, outline);
    FillRect(image, 28, 3, 36, 10, Scaled(metal, 0.8f));
    FillRect(image, 28, 3, 36, 5, Scaled(metal, 1.15f));
    return image;
}

// --- mask ------------------------------------------------------------------

struct MaskColours
{
    Rgba bone;
    Rgba outline;
    Rgba paint;
};

Image Mask(const MaskColours& c)
{
    constexpr int size = 64;
    constexpr float cx = 32.0f, cy = 33.0f, rx = 21.0f, ry = 28.0f;
    Image image(size, size, 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float u = (static_cast<float>(x) + 0.5f - cx) / rx;
            const float v = (static_cast<float>(y) + 0.5f - cy) / ry;
            // Narrower towards the chin.
            const float narrow = v > 0.0f ? u / (1.0f - 0.3f * v) : u;
            const float d = narrow * narrow + v * v;
            if (d > 1.0f)
                continue;
            if (d > 0.86f)
            {
                image.Set(x, y, c.outline);
                continue;
            }
            // Rounded like a face: brighter at the top left, darker to the rim.
            const float light = 1.05f - 0.3f * d - 0.12f * (u + v);
            image.Set(x, y, Scaled(c.bone, light));
        }
    // Paint: a stripe down the brow, one under each eye.
    DrawLine(image, {32, 9}, {32, 21}, 3.0f, c.paint);
    DrawLine(image, {21, 35}, {24, 46}, 2.5f, c.paint);
    DrawLine(image, {43, 35}, {40, 46}, 2.5f, c.paint);
    // Eye holes with a dark rim, and the mouth slit.
    for (const float ex : {23.0f, 41.0f})
    {
        FillEllipse(image, ex, 28.0f, 7.0f, 5.0f, c.outline);
        FillEllipse(image, ex, 28.0f, 5.5f, 3.6f, kClear);
    }
    FillRoundedRect(image, 26, 49, 38, 53, 2.0f, c.outline);
    return image;
}
} // namespace

Image MakeFloor()
{
    return Ground(
        {{190, 196, 150, 255}, {96, 122, 64, 255}, {128, 118, 104, 255}, {62, 56, 50, 255}});
}

Image MakeFloorAtNight()
{
    return Ground({{120, 138, 170, 255}, {52, 72, 84, 255}, {66, 72, 96, 255}, {28, 30, 44, 255}});
}

Image MakeBackground()
{
    return Hall({{186, 160, 122, 255},
                 {138, 110, 84, 255},
                 {112, 92, 70, 255},
                 {150, 196, 236, 255},
                 {214, 228, 238, 255},
                 {206, 184, 148, 255}},
                false);
}

Image MakeBackgroundAtNight()
{
    return Hall({{48, 54, 78, 255},
                 {28, 31, 46, 255},
                 {22, 24, 36, 255},
                 {18, 26, 58, 255},
                 {56, 72, 118, 255},
                 {64, 70, 96, 255}},
                true);
}

Image MakeHookRing()
{
    return Ring({176, 132, 72, 255}, {46, 32, 20, 255}, 0.35f);
}

Image MakeHookRingAtNight()
{
    return Ring({168, 196, 232, 255}, {24, 30, 52, 255}, 0.5f);
}

Image MakeMaskPickup()
{
    return Mask({{238, 228, 204, 255}, {70, 54, 44, 255}, {180, 36, 32, 255}});
}

Image MakeMaskPickupAtNight()
{
    return Mask({{170, 184, 214, 255}, {30, 34, 56, 255}, {120, 46, 72, 255}});
}
