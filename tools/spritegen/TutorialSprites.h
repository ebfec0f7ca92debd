#pragma once
// The pictures of the first level: the ground, the backdrop, the hook ring
// and the mask. Each has a night face ("_night"), which a camera with a
// light mask shows wherever no light falls.
#include "Image.h"

// Ground of 2 x 10 world units (64 x 320 pixels), tiling sideways: a mossy
// stone cap on courses of blocks that darken with depth.
Image MakeFloor();
Image MakeFloorAtNight();
// A hall of large stone blocks with two arched windows, 16:9 (256 x 144),
// stretched over the whole view.
Image MakeBackground();
Image MakeBackgroundAtNight();
// An iron ring lit from the top left, on transparent: what the arm hooks.
Image MakeHookRing();
// The same ring in moonlight, pale enough to be found in the dark.
Image MakeHookRingAtNight();
// A bone-white mask with eye holes and red marks, on transparent.
Image MakeMaskPickup();
Image MakeMaskPickupAtNight();
