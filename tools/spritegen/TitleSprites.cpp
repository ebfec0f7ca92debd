/*
 * Paints two pictures in memory, a small black one and a title card, and returns them by value.
 * The card is built back to front, since each step paints over the last: the ground covers every
 * pixel, then come the frames, the lettering and the underline. Text is measured before it is
 * drawn, so its position follows from the string.
 */
#include "TitleSprites.h"

#include "BlockFont.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace
{
constexpr Rgba kGold{232, 182, 42, 255};
constexpr Rgba kDarkGold{120, 86, 18, 255};
constexpr Rgba kPale{214, 208, 190, 255};

// Works in float so that a falling channel gives a negative step: 30 to 10 at t = 0.5 is 20. Keep
// t within 0 to 1, or the result can leave the byte's range.
std::uint8_t Lerp(std::uint8_t from, std::uint8_t to, float t)
{
    return static_cast<std::uint8_t>(
        std::lround(static_cast<float>(from) + (static_cast<float>(to) - from) * t));
}

// A ground that darkens from top to bottom.
void Ground(Image& image, Rgba top, Rgba bottom)
{
    const int last = image.Height() - 1;
    for (int y = 0; y < image.Height(); ++y)
    {
        // Divided by the last row's index, not the height, so the bottom row gets exactly
        // `bottom`: with 180 rows, t is y / 179.
        const float t = static_cast<float>(y) / static_cast<float>(last);
        const Rgba colour{Lerp(top.r, bottom.r, t), Lerp(top.g, bottom.g, t),
                          Lerp(top.b, bottom.b, t), 255};
        FillRect(image, 0, y, image.Width(), y + 1, colour);
    }
}

// A frame `width` pixels wide, `inset` pixels inside the picture's edge.
void Frame(Image& image, int inset, int width, Rgba colour)
{
    const int x0 = inset;
    const int y0 = inset;
    const int x1 = image.Width() - inset;
    const int y1 = image.Height() - inset;
    FillRect(image, x0, y0, x1, y0 + width, colour);
    FillRect(image, x0, y1 - width, x1, y1, colour);
    FillRect(image, x0, y0, x0 + width, y1, colour);
    FillRect(image, x1 - width, y0, x1, y1, colour);
}

// `text` centred across the picture, its top at y0, with a shadow.
void CentredText(Image& image, const std::string& text, int y0, int cell, int gap, Rgba colour,
                 Rgba shadow)
{
    const int x0 = (image.Width() - BlockTextWidth(text, cell, gap)) / 2;
    // Half a cell, but at least one pixel so the shadow still shows at cell 1; cell 6 gives 3.
    const int drop = cell / 2 > 0 ? cell / 2 : 1;
    // The shadow goes first so that the letters cover it.
    BlockText(image, text, x0 + drop, y0 + drop, cell, gap, shadow);
    BlockText(image, text, x0, y0, cell, gap, colour);
}
} // namespace

Image MakeBlack()
{
    Image image(4, 4, 3);
    FillRect(image, 0, 0, 4, 4, {0, 0, 0, 255});
    return image;
}

Image MakeTitle()
{
    Image image(320, 180, 3);
    Ground(image, {30, 34, 52, 255}, {10, 10, 18, 255});
    Frame(image, 8, 2, kGold);
    // The outer frame fills pixels 8 and 9 from the edge, which leaves two pixels of ground before
    // this line at 12.
    Frame(image, 12, 1, kDarkGold);

    constexpr int cell = 6;
    constexpr int gap = 4;
    const std::string name = "HALVENOR";
    CentredText(image, name, 44, cell, gap, kGold, kDarkGold);
    // Needs the same cell and gap as the heading, or the underline would not match its width.
    const int width = BlockTextWidth(name, cell, gap);
    FillRect(image, (image.Width() - width) / 2, 96, (image.Width() + width) / 2, 99, kGold);

    CentredText(image, "PRESS ANY KEY", 126, 2, 3, kPale, {60, 60, 70, 255});
    return image;
}
