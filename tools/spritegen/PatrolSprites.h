#pragma once
// The pictures of the patrols: what the enemies carry.
#include "Image.h"

#include <vector>

struct SpriteFile;

// The light cone an enemy carries ahead of itself, 252 x 100 (the cone's
// length is 2.52 times its height): a soft warm yellow triangle whose apex is
// at the middle of the left edge and which widens to the right corners,
// brightest at the apex and fading out toward the right edge and the sides.
// It is a light, so its night face is the same picture.
Image MakeLightCone();

// Appends the patrol sprites, day and night faces, with their file names.
void AddPatrolSprites(std::vector<SpriteFile>& sprites);
