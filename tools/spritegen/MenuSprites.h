#pragma once
// The pictures of the menus: item labels on transparent (the highlight shows
// through around the letters), panels, the slider's bar and knob, the five
// highlights, and the controls, how-to-play and credits screens.
#include "Image.h"

#include <vector>

struct SpriteFile;

// The colour of the main and pause menus' highlight: opaque, and used by no
// other sprite, so a screenshot finds the selected item by it.
Rgba MenuHighlightColour();

// Appends every menu picture to `sprites`.
void AddMenuSprites(std::vector<SpriteFile>& sprites);
