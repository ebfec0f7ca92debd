/*
 * Combines two transform blocks into a new one, leaving both inputs unchanged.
 */
#include "physics/Transform2D.h"

#include <cmath>

Transform2D ComposeTransform(const Transform2D& a, const Transform2D& b)
{
    const float c = std::cos(a.rotation);
    const float s = std::sin(a.rotation);

    Transform2D result;
    // With a at (1, 0) turned 90 degrees and b at (2, 0), unit scales, the result lies at (1, 2).
    result.positionX = c * b.positionX * b.scaleX + a.positionX - s * b.positionY * b.scaleY;
    result.positionY = s * b.positionX * b.scaleX + a.positionY + c * b.positionY * b.scaleY;
    result.scaleX = b.scaleX * a.scaleX;
    result.scaleY = b.scaleY * a.scaleY;
    result.rotation = b.rotation + a.rotation;
    return result;
}
