/*
 * Draws the die, light, brick wall, colour strip and logo pictures and gathers the whole sprite
 * set. Each Make function returns a finished Image, and AllSprites pairs it with its file name.
 * The groups drawn elsewhere append to the same vector through their Add functions. Nothing is
 * written to disk here; the caller receives names and pixels together.
 */
#include "Sprites.h"

#include "BlockFont.h"
#include "DarknessSprites.h"
#include "JarSprites.h"
#include "MenuSprites.h"
#include "PatrolSprites.h"
#include "TitleSprites.h"
#include "TutorialSprites.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
constexpr Rgba kIvory{245, 240, 225, 255};
constexpr Rgba kDieEdge{70, 50, 40, 255};
constexpr Rgba kPip{30, 25, 25, 255};
constexpr Rgba kClear{0, 0, 0, 0};
} // namespace

Image MakeDie()
{
    Image image(64, 64, 4);
    // The dark shape goes first and the ivory one, 3 pixels smaller on each side, covers its
    // middle, which leaves the rim. The pips must follow, as each fill replaces what is under it.
    FillRoundedRect(image, 2, 2, 62, 62, 11.0f, kDieEdge);
    FillRoundedRect(image, 5, 5, 59, 59, 8.0f, kIvory);
    for (const Point p :
         {Point{18, 18}, Point{46, 18}, Point{32, 32}, Point{18, 46}, Point{46, 46}})
        FillCircle(image, p.x, p.y, 6.0f, kPip);
    return image;
}

Image MakeLight()
{
    constexpr int size = 128;
    const float radius = size * 0.5f;
    Image image(size, size, 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - radius,
                                       static_cast<float>(y) + 0.5f - radius) /
                            radius;
            // In the corners d goes past 1 and 1 - d turns negative. Squaring that would make the
            // corners glow again, so it is held at 0 first.
            const float falloff = std::clamp(1.0f - d, 0.0f, 1.0f);
            // Squared, so the light fades gently into the dark.
            const float alpha = falloff * falloff * 255.0f;
            // Halfway out, falloff is 0.5 and alpha is 0.25 * 255 = 63.75, rounded to 64.
            image.Set(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(alpha))});
        }
    return image;
}

namespace
{
// Lays four rows of bricks over a mortar ground. Day and night walls share this layout and differ
// only in the colours passed in.
Image Bricks(Rgba mortar, Rgba brick, Rgba brickShade)
{
    constexpr int size = 64;
    constexpr int rowHeight = 16;
    constexpr int brickWidth = 32;
    constexpr int joint = 2;
    // Three channels, so the alpha of the colours is dropped and the wall is opaque.
    Image image(size, size, 3);
    FillRect(image, 0, 0, size, size, mortar);
    for (int row = 0; row < size / rowHeight; ++row)
    {
        // Odd rows shift by 16 pixels, half a brick, so the upright joints do not line up from row
        // to row.
        const int offset = (row % 2) * (brickWidth / 2);
        // Starts one brick left of the picture, because an odd row's first brick runs from -16 to
        // 16 and would otherwise leave a gap at the left edge. Image::Set drops the parts outside.
        for (int x = -brickWidth; x < size + brickWidth; x += brickWidth)
        {
            const int left = x + offset;
            const int top = row * rowHeight;
            const Rgba colour = ((left / brickWidth + row) % 2 == 0) ? brick : brickShade;
            // Each brick gives up one pixel on every side, so two neighbours leave a joint of 2
            // pixels between them.
            FillRect(image, left + joint / 2, top + joint / 2, left + brickWidth - joint / 2,
                     top + rowHeight - joint / 2, colour);
        }
    }
    return image;
}
} // namespace

Image MakeWall()
{
    return Bricks({172, 162, 150, 255}, {160, 72, 50, 255}, {142, 62, 44, 255});
}

Image MakeWallAtNight()
{
    return Bricks({70, 76, 102, 255}, {38, 44, 82, 255}, {32, 37, 70, 255});
}

Rgba StripColour(int index)
{
    static constexpr std::array<Rgba, 11> colours{{{255, 0, 0, 255},
                                                   {0, 255, 0, 255},
                                                   {0, 0, 255, 255},
                                                   {255, 255, 0, 255},
                                                   {255, 0, 255, 255},
                                                   {0, 255, 255, 255},
                                                   {255, 255, 255, 255},
                                                   {128, 0, 0, 255},
                                                   {0, 128, 0, 255},
                                                   {0, 0, 128, 255},
                                                   {128, 128, 0, 255}}};
    // Wraps round after the last colour: index 11 gives red again, the same as index 0.
    return colours[static_cast<std::size_t>(index) % colours.size()];
}

Image MakeStrip(int frameCount, int frameSize)
{
    Image image(frameCount * frameSize, frameSize, 3);
    // Frame i covers the columns from i * frameSize up to, but not including, (i + 1) * frameSize.
    // With up to 11 frames no two share a colour, so a frame can be told by its colour.
    for (int i = 0; i < frameCount; ++i)
        FillRect(image, i * frameSize, 0, (i + 1) * frameSize, frameSize, StripColour(i));
    return image;
}

Image MakeLogo()
{
    constexpr Rgba navy{22, 32, 74, 255};
    constexpr Rgba gold{232, 182, 42, 255};
    constexpr Rgba white{250, 250, 250, 255};
    constexpr int cell = 4; // pixels per font dot
    // The 5 repeats the font's column count, which is private to BlockFont.cpp; the two must agree
    // or the spacing and centring go wrong.
    constexpr int letterWidth = 5 * cell;
    constexpr int gap = 6;
    const std::string text = "SARVOLT";
    // Seven letters give 7 * (20 + 6) - 6 = 176, so the text starts at (256 - 176) / 2 = 40.
    const int textWidth = static_cast<int>(text.size()) * (letterWidth + gap) - gap;

    Image image(256, 96, 4);
    FillRoundedRect(image, 0, 0, 256, 96, 18.0f, gold);
    FillRoundedRect(image, 5, 5, 251, 91, 14.0f, navy);
    int x = (image.Width() - textWidth) / 2;
    for (const char letter : text)
    {
        BlockLetter(image, letter, x, 24, cell, white);
        x += letterWidth + gap;
    }
    // The bar runs from 40 to 216, exactly as wide as the text, and starts 10 pixels below the
    // letters, which end at 24 + 7 * 4 = 52.
    FillRect(image, (image.Width() - textWidth) / 2, 62, (image.Width() + textWidth) / 2, 68, gold);
    return image;
}

std::vector<SpriteFile> AllSprites()
{
    std::vector<SpriteFile> sprites;
    sprites.push_back({"Dados.png", MakeDie()});
    sprites.push_back({"luz.png", MakeLight()});
    // A lamp's glow under a light mask: the same light by night.
    sprites.push_back({"luz_night.png", MakeLight()});
    sprites.push_back({"Wall.png", MakeWall()});
    sprites.push_back({"Wall_night.png", MakeWallAtNight()});
    sprites.push_back({"Strip3.png", MakeStrip(3, 16)});
    sprites.push_back({"Strip11.png", MakeStrip(11, 16)});
    sprites.push_back({"SarvoltLogo.png", MakeLogo()});
    sprites.push_back({"Floor.png", MakeFloor()});
    sprites.push_back({"Floor_night.png", MakeFloorAtNight()});
    sprites.push_back({"Background.png", MakeBackground()});
    sprites.push_back({"Background_night.png", MakeBackgroundAtNight()});
    sprites.push_back({"HookRing.png", MakeHookRing()});
    sprites.push_back({"HookRing_night.png", MakeHookRingAtNight()});
    sprites.push_back({"MaskPickup.png", MakeMaskPickup()});
    sprites.push_back({"MaskPickup_night.png", MakeMaskPickupAtNight()});
    // Day and night use the same black picture.
    sprites.push_back({"Black.png", MakeBlack()});
    sprites.push_back({"Black_night.png", MakeBlack()});
    sprites.push_back({"Title.png", MakeTitle()});
    // These calls add their own day and night entries to the end of the list, so their file names
    // must not repeat one used above.
    AddPatrolSprites(sprites);
    AddMenuSprites(sprites);
    AddJarSprites(sprites);
    AddDarknessSprites(sprites);
    return sprites;
}
