#include "PartPainting.h"

#include <algorithm>
#include <cmath>

Canvas PaintPart(double designWidth, double designHeight, double pixelsPerUnit,
                 const std::function<void(Painter&)>& paint)
{
    const int width = std::max(4, static_cast<int>(std::lround(designWidth * pixelsPerUnit)));
    const int height = std::max(4, static_cast<int>(std::lround(designHeight * pixelsPerUnit)));
    Canvas canvas(width, height);
    Painter painter(canvas, designWidth, designHeight);
    paint(painter);
    return canvas;
}

Style Cloth(const Colour& colour)
{
    Style style;
    style.fill = colour;
    style.rim = 0.35;
    style.rimUnits = 12.0;
    style.light = 0.12;
    style.grain = 0.08;
    return style;
}

Style Skin(const Colour& colour)
{
    Style style;
    style.fill = colour;
    style.rim = 0.25;
    style.rimUnits = 8.0;
    style.light = 0.10;
    style.grain = 0.03;
    return style;
}

Style Metal(const Colour& colour)
{
    Style style;
    style.fill = colour;
    style.rim = 0.45;
    style.rimUnits = 10.0;
    style.light = 0.35;
    style.grain = 0.02;
    return style;
}
