#pragma once
// Paints shapes into a canvas in part units: the origin is the canvas centre,
// x right, y up, and the canvas spans `widthUnits` x `heightUnits`.
#include "Canvas.h"
#include "Sdf.h"

struct Style
{
    Colour fill;
    Colour outline = {0.07, 0.05, 0.08, 1.0};
    double outlinePixels = 1.2; // 0 for none
    double rim = 0.35;          // darkening at the edge, 0..1
    double rimUnits = 10.0;     // how far in the rim shade reaches
    double light = 0.12;        // brighter towards the top of the part
    double grain = 0.05;        // per-pixel variation, cloth and skin
};

class Painter
{
public:
    Painter(Canvas& canvas, double widthUnits, double heightUnits);

    void Fill(const Sdf& shape, const Style& style);
    // No outline, no shading.
    void Flat(const Sdf& shape, const Colour& colour);
    // A soft disc: full colour at the centre, fading out to `radius`.
    void Glow(Vec2 centre, double radius, const Colour& colour, double power = 2.0);
    // A flat fill blended from `top` to `bottom` over the shape's extent
    // between y = `yTop` and y = `yBottom`.
    void Gradient(const Sdf& shape, const Colour& top, const Colour& bottom, double yTop,
                  double yBottom);

    double UnitsPerPixel() const { return mUnitsPerPixel; }

private:
    Vec2 ToUnits(int px, int py) const;

    Canvas& mCanvas;
    double mWidthUnits;
    double mHeightUnits;
    double mUnitsPerPixel;
};
