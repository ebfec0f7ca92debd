#pragma once
// A part picture painted in its own design units (origin at the centre,
// y up) at `pixelsPerUnit`; the attachment may show it at any size.
#include "Canvas.h"
#include "Painter.h"

#include <functional>

Canvas PaintPart(double designWidth, double designHeight, double pixelsPerUnit,
                 const std::function<void(Painter&)>& paint);

// Shared looks.
Style Cloth(const Colour& colour);
Style Skin(const Colour& colour);
Style Metal(const Colour& colour);
// Limbs on the far side of the body are painted darker.
Colour Back(const Colour& colour, bool back);
