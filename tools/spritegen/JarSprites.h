#pragma once
// The pictures of the breakable jars: the whole jar by day and by night and
// the broken jar. Both day pictures stay under 75 pixels on each axis: a
// picture that a script sets at 75 pixels or more resizes its object to it,
// and the broken picture is set on every jar that breaks.
#include "Image.h"

#include <vector>

struct SpriteFile;

// A terracotta jar, 64 x 72: a round belly with a dark band, a neck and a
// flared rim, lit from the left, on transparent.
Image MakeJar();
// The same jar in the night palette.
Image MakeJarAtNight();
// The jar of MakeJar with a piece broken out of its shoulder, a crack down
// the belly and two shards on the ground, 64 x 72.
Image MakeBrokenJar();

// Appends the jar sprites with their file names.
void AddJarSprites(std::vector<SpriteFile>& sprites);
