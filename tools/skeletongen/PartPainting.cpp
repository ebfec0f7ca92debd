/*
 * Sets up a canvas and painter for a part drawn in design units, and holds the shading presets
 * that the parts share.
 */
#include "PartPainting.h"

#include <algorithm>
#include <cmath>

Canvas PaintPart(double designWidth, double designHeight, double pixelsPerUnit,
                 const std::function<void(Painter&)>& paint)
{
    // Very small parts still get 4 pixels a side: 120 units at 0.02 pixels per unit rounds to 2
    // and is raised to 4.
    const int width = std::max(4, static_cast<int>(std::lround(designWidth * pixelsPerUnit)));
    const int height = std::max(4, static_cast<int>(std::lround(designHeight * pixelsPerUnit)));
    Canvas canvas(width, height);
    Painter painter(canvas, designWidth, designHeight);
    paint(painter);
    return canvas;
}

Style Cloth(const Colour& colour)
{
    return {.fill = colour, .rim = 0.35, .rimUnits = 12.0, .light = 0.12, .grain = 0.08};
}

Style Skin(const Colour& colour)
{
    return {.fill = colour, .rim = 0.25, .rimUnits = 8.0, .light = 0.10, .grain = 0.03};
}

Style Metal(const Colour& colour)
{
    return {.fill = colour, .rim = 0.45, .rimUnits = 10.0, .light = 0.35, .grain = 0.02};
}

Colour Back(const Colour& colour, bool back)
{
    return back ? Shade(colour, 0.72) : colour;
}
