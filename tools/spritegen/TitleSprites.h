#pragma once
// The pictures of the level transitions: the black of the fades and the
// title card.
#include "Image.h"

// Opaque black, 4 x 4: the fade overlays stretch it over the view. It is
// also its own night face, so a fade looks the same under a light mask.
Image MakeBlack();
// The title card, 16:9 (320 x 180), stretched over the whole view: the
// game's name in gold block letters on a dark hall-stone ground inside a
// gold frame, and "PRESS ANY KEY" below.
Image MakeTitle();
