/*
 * Parses hex colour text into float channels. The length is checked first, then each digit pair is
 * converted into a local array, and the colour is written only after the last pair has passed.
 */
#include "spine/Color.h"

namespace spine
{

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

// Channel `index` (two digits) in 0..1, or a negative value for a bad digit.
float Channel(std::string_view hex, std::size_t index)
{
    // Reads without a bounds check; the caller's length test keeps both digits in range.
    const int high = HexDigit(hex[index * 2]);
    const int low = HexDigit(hex[index * 2 + 1]);
    if (high < 0 || low < 0)
        return -1.0f;
    // "80" gives 8 * 16 + 0 = 128, about 0.502.
    return static_cast<float>(high * 16 + low) / 255.0f;
}

} // namespace

bool Color::SetFromHex(std::string_view hex)
{
    if (hex.size() != 6 && hex.size() != 8)
        return false;
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < hex.size() / 2; ++i)
    {
        channels[i] = Channel(hex, i);
        if (channels[i] < 0.0f)
            return false;
    }
    Set(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

} // namespace spine
