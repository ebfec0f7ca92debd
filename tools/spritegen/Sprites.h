#pragma once
// The pictures of Data/Sprites, each drawn from code so the data set can be
// rebuilt and reviewed like source.
#include "Image.h"

#include <string>
#include <vector>

// The default sprite: a die showing five, ivory on transparent.
Image MakeDie();
// A soft light: white whose alpha falls from 255 at the centre to 0 at the
// rim, the picture that light sprites add into the mask.
Image MakeLight();
// A brick wall by day and the same bricks by night.
Image MakeWall();
Image MakeWallAtNight();
// A horizontal strip of `frameCount` square frames, each one flat colour of
// StripColour, left to right.
Image MakeStrip(int frameCount, int frameSize);
// The colour of frame `index` of a strip: eleven colours far apart in RGB.
Rgba StripColour(int index);
// The splash picture: "SARVOLT" in block letters on a navy banner with a gold
// border and underline, on transparent.
Image MakeLogo();

struct SpriteFile
{
    std::string name; // file name inside the output folder
    Image image;
};

// Every sprite with its file name.
std::vector<SpriteFile> AllSprites();
