/*
 * Turns hex strings into colours and back, and derives new colours from given ones, keeping no
 * state. Mix and WithAlpha do not clamp, so values outside 0..1 can last until ToHex limits them
 * through Byte.
 */
#include "Colour.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

double Channel(const std::string& hex, std::size_t at)
{
    const int high = HexDigit(hex[at]);
    const int low = HexDigit(hex[at + 1]);
    // One bad digit zeroes this channel alone: "zz8040" gives red 0 and keeps green and blue.
    if (high < 0 || low < 0)
        return 0.0;
    return (high * 16 + low) / 255.0;
}

int Byte(double v)
{
    return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}
} // namespace

Colour Hex(const std::string& hex)
{
    // This length check also keeps Channel's read of at + 1 inside the string.
    if (hex.size() != 6 && hex.size() != 8)
        return {};
    return {Channel(hex, 0), Channel(hex, 2), Channel(hex, 4),
            hex.size() == 8 ? Channel(hex, 6) : 1.0};
}

std::string ToHex(const Colour& colour)
{
    // Eight digits and the closing null; Byte stays within 0..255, so each channel takes exactly
    // two digits.
    char text[9];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x", Byte(colour.r), Byte(colour.g),
                  Byte(colour.b), Byte(colour.a));
    return text;
}

Colour Mix(const Colour& from, const Colour& to, double t)
{
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

Colour Shade(const Colour& colour, double k)
{
    return {std::clamp(colour.r * k, 0.0, 1.0), std::clamp(colour.g * k, 0.0, 1.0),
            std::clamp(colour.b * k, 0.0, 1.0), colour.a};
}

Colour WithAlpha(const Colour& colour, double alpha)
{
    return {colour.r, colour.g, colour.b, alpha};
}
