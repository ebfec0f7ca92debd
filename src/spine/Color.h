#pragma once
#include <string_view>

namespace spine
{

// A tint in 0..1 per channel. Exports write colours as hex "RRGGBBAA" (or
// "RRGGBB" with opaque alpha).
struct Color
{
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    void Set(float red, float green, float blue, float alpha)
    {
        r = red;
        g = green;
        b = blue;
        a = alpha;
    }
    // False (and the colour unchanged) when `hex` is not 6 or 8 hex digits.
    bool SetFromHex(std::string_view hex);
};

} // namespace spine
