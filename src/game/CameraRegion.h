#pragma once
#include "basictypes/Vec2.h"

// One camera region of a level: while the player stands in its box, the
// camera keeps its view inside the range box and takes the region's view
// height. World units throughout.
struct CameraRegion
{
    Vec2 Position{0.0f, 0.0f};      // centre of the region box
    Vec2 Size{0.0f, 0.0f};          // full width and height of the region box (edges inclusive)
    Vec2 RangePosition{0.0f, 0.0f}; // centre of the range box, relative to Position
    Vec2 RangeSize{0.0f, 0.0f};     // full width and height of the range box the view stays in
    float ViewHeight = 20.0f;       // height of the view while the player is in the region
};
