#pragma once
// Signed distance shapes for painting parts: negative inside, in the units
// of the part (export units, y up). Shapes combine by min / max, so a part is
// built like a drawing from a few primitives.
#include "Geometry.h"

#include <functional>
#include <vector>

using Sdf = std::function<double(Vec2)>;

Sdf Circle(Vec2 centre, double radius);
Sdf Ellipse(Vec2 centre, double rx, double ry, double angleDegrees = 0.0);
// A box of half size (hx, hy) with corners rounded by `radius`, turned.
Sdf Box(Vec2 centre, double hx, double hy, double radius = 0.0, double angleDegrees = 0.0);
// A segment with radius ra at `a` and rb at `b` (a tapered limb).
Sdf Capsule(Vec2 a, Vec2 b, double ra, double rb);
// A closed polygon (either winding).
Sdf Polygon(std::vector<Vec2> points);
// A chain of capsules through the points, the radius going from r0 to r1.
Sdf Tube(const std::vector<Vec2>& points, double r0, double r1);

Sdf Union(Sdf a, Sdf b);
Sdf Union(std::vector<Sdf> shapes);
Sdf Intersect(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);
// Grows (positive) or shrinks a shape.
Sdf Grow(Sdf shape, double amount);
// The band of width `width` around the outline.
Sdf Outline(Sdf shape, double width);
Sdf Translated(Sdf shape, Vec2 offset);

// Points of a quadratic Bezier from a over control c to b, `steps` + 1 of them.
std::vector<Vec2> Curve(Vec2 a, Vec2 c, Vec2 b, int steps = 12);
