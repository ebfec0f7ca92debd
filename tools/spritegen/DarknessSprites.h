#pragma once
// The darkness overlay: a vignette that a Darkness script keeps centred on
// the camera at 2.9 times the view, so only the middle 1/2.9 of the picture
// is ever on screen.
#include "Image.h"

#include <vector>

struct SpriteFile;

// 512 x 288 (16:9, like the view), near-black whose alpha is 0 in the middle
// and rises smoothly to 0.5 toward the view's edges and beyond. The script
// doubles the sprite's alpha, so the corners of the view end up nearly dark.
Image MakeDarkness();

// Appends "Darkness.png" and its night face "Darkness_night.png" (the same
// picture, so the overlay looks alike under a light mask and away from it).
void AddDarknessSprites(std::vector<SpriteFile>& sprites);
