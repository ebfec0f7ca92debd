/*
 * Turns signed-distance shapes into pixels. Every painting method walks the whole canvas, maps
 * each pixel centre to part units, and blends a colour weighted by how far the pixel lies inside
 * the shape or disc. Later calls blend over earlier ones, so callers paint from back to front. The
 * canvas is held by reference and must outlive the painter.
 */
#include "Painter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
// Hashes the pixel position to 0..1, so a picture gets the same grain on each run. The arithmetic
// is unsigned because the products are meant to wrap.
double Grain(int x, int y)
{
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<double>(h & 0xFFFFu) / 65535.0;
}

double Coverage(double distancePixels)
{
    return std::clamp(0.5 - distancePixels, 0.0, 1.0);
}

double SmoothStep(double edge0, double edge1, double x)
{
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}
} // namespace

Painter::Painter(Canvas& canvas, double widthUnits, double heightUnits)
    : mCanvas(canvas), mWidthUnits(widthUnits), mHeightUnits(heightUnits),
      mUnitsPerPixel(widthUnits / canvas.Width())
{
}

// The half pixel samples centres, and y is flipped because row 0 is the top. With 100 pixels
// across 100 units, pixel (0, 0) maps to (-49.5, 49.5).
Vec2 Painter::ToUnits(int px, int py) const
{
    return {(px + 0.5) * mWidthUnits / mCanvas.Width() - mWidthUnits * 0.5,
            mHeightUnits * 0.5 - (py + 0.5) * mHeightUnits / mCanvas.Height()};
}

void Painter::Fill(const Sdf& shape, const Style& style)
{
    for (int py = 0; py < mCanvas.Height(); ++py)
        for (int px = 0; px < mCanvas.Width(); ++px)
        {
            const Vec2 p = ToUnits(px, py);
            const double d = shape(p) / mUnitsPerPixel;
            if (d > style.outlinePixels + 1.0)
                continue;
            // The outline colour goes under the whole shape first, so the half-covered edge of the
            // fill blends into the outline and not into the background.
            if (style.outlinePixels > 0.0)
                mCanvas.Blend(px, py, style.outline, Coverage(d - style.outlinePixels));
            const double inside = -d * mUnitsPerPixel;
            // With rim 0.35 the factor is 0.65 at the edge and reaches 1 at `rimUnits` inside.
            // SmoothStep divides by `rimUnits`, which must therefore be above 0.
            double k = 1.0 - style.rim * (1.0 - SmoothStep(0.0, style.rimUnits, inside));
            k *= 1.0 + style.light * (p.y / (mHeightUnits * 0.5));
            k *= 1.0 + style.grain * (Grain(px, py) - 0.5);
            mCanvas.Blend(px, py, Shade(style.fill, k), Coverage(d));
        }
}

void Painter::Flat(const Sdf& shape, const Colour& colour)
{
    for (int py = 0; py < mCanvas.Height(); ++py)
        for (int px = 0; px < mCanvas.Width(); ++px)
        {
            const double d = shape(ToUnits(px, py)) / mUnitsPerPixel;
            if (d < 1.0)
                mCanvas.Blend(px, py, colour, Coverage(d));
        }
}

void Painter::Glow(Vec2 centre, double radius, const Colour& colour, double power)
{
    for (int py = 0; py < mCanvas.Height(); ++py)
        for (int px = 0; px < mCanvas.Width(); ++px)
        {
            const double t = Length(ToUnits(px, py) - centre) / radius;
            if (t < 1.0)
                mCanvas.Blend(px, py, colour, std::pow(1.0 - t, power));
        }
}

void Painter::Gradient(const Sdf& shape, const Colour& top, const Colour& bottom, double yTop,
                       double yBottom)
{
    for (int py = 0; py < mCanvas.Height(); ++py)
        for (int px = 0; px < mCanvas.Width(); ++px)
        {
            const Vec2 p = ToUnits(px, py);
            const double d = shape(p) / mUnitsPerPixel;
            if (d >= 1.0)
                continue;
            const double t = std::clamp((yTop - p.y) / (yTop - yBottom), 0.0, 1.0);
            mCanvas.Blend(px, py, Mix(top, bottom, t), Coverage(d));
        }
}
