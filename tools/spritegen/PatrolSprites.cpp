/*
 * Computes a cone of light whose alpha is the product of two fades, one from the axis to the sides
 * and one from the apex to the far end. The colour is constant, so only alpha shapes the cone.
 * AddPatrolSprites stores the picture under a day and a night name.
 */
#include "PatrolSprites.h"

#include "Sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
float Smoothstep(float edge0, float edge1, float x)
{
    // The clamp also serves pixels outside the cone: across above 1 gives 1, so side becomes 0 and
    // they stay transparent.
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
} // namespace

Image MakeLightCone()
{
    constexpr int width = 252;
    constexpr int height = 100;
    constexpr float peakAlpha = 200.0f;
    constexpr std::uint8_t red = 255;
    constexpr std::uint8_t green = 236;
    constexpr std::uint8_t blue = 150;
    const float halfHeight = height * 0.5f;
    Image image(width, height, 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // The half pixel keeps this above zero even at x = 0, so the division for across is
            // always defined.
            const float along = (static_cast<float>(x) + 0.5f) / width; // 0 at the apex
            const float across =
                std::fabs(static_cast<float>(y) + 0.5f - halfHeight) / (halfHeight * along);
            // 1 on the cone's axis, 0 on its sides; the outer third blurs into the dark.
            const float side = 1.0f - Smoothstep(0.6f, 1.0f, across);
            // Halfway along the axis this is about 0.41, an alpha near 81 of the peak 200.
            const float reach = std::pow(1.0f - along, 1.3f);
            const float alpha = peakAlpha * side * reach;
            image.Set(x, y, {red, green, blue, static_cast<std::uint8_t>(std::lround(alpha))});
        }
    return image;
}

void AddPatrolSprites(std::vector<SpriteFile>& sprites)
{
    sprites.push_back({"LightCone.png", MakeLightCone()});
    sprites.push_back({"LightCone_night.png", MakeLightCone()});
}
