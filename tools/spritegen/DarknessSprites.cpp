/*
 * Computes a vignette pixel by pixel: one fixed near-black colour whose alpha grows with the
 * distance from the picture's centre. MakeDarkness scales that distance to the picture's half
 * size, and Smoothstep turns it into an opacity. AddDarknessSprites stores the result under a day
 * and a night name.
 */
#include "DarknessSprites.h"

#include "Sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
constexpr int kWidth = 512;
constexpr int kHeight = 288;
constexpr Rgba kShade{8, 10, 22, 0};
// Distances are elliptical, 1 at the picture's edge midpoints; the view's
// edge midpoints lie at 1 / 2.9 = 0.345.
constexpr float kClearRadius = 0.08f;
// Lies beyond the view's edge midpoints, where alpha has reached about 102, but before the view's
// corners at 0.345 * 1.414 = 0.488, which get the full 128.
constexpr float kDarkRadius = 0.45f;
constexpr float kMaxAlpha = 0.5f;

float Smoothstep(float edge0, float edge1, float x)
{
    // The clamp keeps everything inside edge0 at 0 and everything past edge1 at 1.
    const float u = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return u * u * (3.0f - 2.0f * u);
}
} // namespace

Image MakeDarkness()
{
    Image image(kWidth, kHeight, 4);
    const float halfWidth = kWidth * 0.5f;
    const float halfHeight = kHeight * 0.5f;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            const float d = std::hypot((static_cast<float>(x) + 0.5f - halfWidth) / halfWidth,
                                       (static_cast<float>(y) + 0.5f - halfHeight) / halfHeight);
            const float alpha = kMaxAlpha * Smoothstep(kClearRadius, kDarkRadius, d) * 255.0f;
            Rgba pixel = kShade;
            pixel.a = static_cast<std::uint8_t>(std::lround(alpha));
            image.Set(x, y, pixel);
        }
    return image;
}

void AddDarknessSprites(std::vector<SpriteFile>& sprites)
{
    sprites.push_back({"Darkness.png", MakeDarkness()});
    sprites.push_back({"Darkness_night.png", MakeDarkness()});
}
