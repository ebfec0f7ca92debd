/*
 * Builds signed distance functions as closures that map a point to a distance, negative inside.
 * Primitives capture their numbers by value and the combining functions take over their operands,
 * so a finished shape owns its whole tree and a query walks it down to the primitives. After a min
 * or max the sign still holds, but the value can differ from the true distance, and Grow and
 * Outline work on that value.
 */
#include "Sdf.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

Sdf Circle(Vec2 centre, double radius)
{
    return [=](Vec2 p) { return Length(p - centre) - radius; };
}

Sdf Ellipse(Vec2 centre, double rx, double ry, double angleDegrees)
{
    return [=](Vec2 p)
    {
        const Vec2 q = Rotate(p - centre, -angleDegrees);
        // A close bound of the true distance, exact on the axes.
        const double k0 = std::hypot(q.x / rx, q.y / ry);
        const double k1 = std::hypot(q.x / (rx * rx), q.y / (ry * ry));
        // At the centre the quotient below would be 0 / 0; the nearest outline point lies the
        // smaller radius away.
        if (k1 <= 0.0)
            return -std::min(rx, ry);
        // k0 is 1 on the outline, and k1 scales the result back to length: with rx 4 and ry 2, the
        // point (6, 0) gives k0 1.5, k1 0.375 and a distance of 2.
        return k0 * (k0 - 1.0) / k1;
    };
}

Sdf Box(Vec2 centre, double hx, double hy, double radius, double angleDegrees)
{
    return [=](Vec2 p)
    {
        const Vec2 q = Rotate(p - centre, -angleDegrees);
        // The radius shrinks the box here and comes off the distance at the end, so rounding keeps
        // the outer size: with hx = hy = 10 and radius 2, (13, 0) gives dx 5, dy -8 and a result
        // of 3.
        const double dx = std::abs(q.x) - hx + radius;
        const double dy = std::abs(q.y) - hy + radius;
        const double outside = std::hypot(std::max(dx, 0.0), std::max(dy, 0.0));
        return outside + std::min(std::max(dx, dy), 0.0) - radius;
    };
}

Sdf Capsule(Vec2 a, Vec2 b, double ra, double rb)
{
    return [=](Vec2 point)
    {
        const Vec2 p = point - a;
        const Vec2 pb = b - a;
        const double h = Dot(pb, pb);
        if (h <= 1e-12)
            return Length(p) - std::max(ra, rb);
        // q is p in the segment's own frame, divided by its length: x across, y along, with 0 at a
        // and 1 at b. The shape is symmetric, so one side is enough.
        Vec2 q{Dot(p, Vec2{pb.y, -pb.x}) / h, Dot(p, pb) / h};
        q.x = std::abs(q.x);
        const double k = ra - rb;
        const double side = h - k * k;
        // One end circle contains the other, so no slanted side exists and c would need the root
        // of a negative number.
        if (side <= 0.0)
            return std::min(Length(p) - ra, Length(point - b) - rb);
        const Vec2 c{std::sqrt(side), k};
        const double cross = Cross(c, q);
        const double m = Dot(c, q);
        const double n = Dot(q, q);
        if (cross < 0.0)
            return std::sqrt(h * n) - ra;
        if (cross > c.x)
            return std::sqrt(h * (n + 1.0 - 2.0 * q.y)) - rb;
        return m - ra;
    };
}

Sdf Polygon(std::vector<Vec2> points)
{
    return [v = std::move(points)](Vec2 p)
    {
        const std::size_t n = v.size();
        // No area to be inside of: the huge distance leaves a union unchanged.
        if (n < 3)
            return std::numeric_limits<double>::max();
        double d = Dot(p - v[0], p - v[0]);
        double s = 1.0;
        for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i)
        {
            const Vec2 e = v[j] - v[i];
            const Vec2 w = p - v[i];
            const Vec2 b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0, 1.0);
            d = std::min(d, Dot(b, b));
            // An edge that crosses the point's height on one side of it flips the sign. The >= and
            // < pair counts a vertex shared by two edges once.
            const bool c1 = p.y >= v[i].y;
            const bool c2 = p.y < v[j].y;
            const bool c3 = e.x * w.y > e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
                s = -s;
        }
        return s * std::sqrt(d);
    };
}

Sdf Tube(const std::vector<Vec2>& points, double r0, double r1)
{
    std::vector<Sdf> pieces;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i + 1 < n; ++i)
    {
        // Neighbouring capsules share the radius at their joint: three points from 10 to 4 get 10,
        // 7 and 4. With fewer than two points the loop is skipped, so n - 1 is never 0 here.
        const double t0 = static_cast<double>(i) / static_cast<double>(n - 1);
        const double t1 = static_cast<double>(i + 1) / static_cast<double>(n - 1);
        pieces.push_back(
            Capsule(points[i], points[i + 1], r0 + (r1 - r0) * t0, r0 + (r1 - r0) * t1));
    }
    return Union(std::move(pieces));
}

Sdf Union(Sdf a, Sdf b)
{
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::min(a(p), b(p)); };
}

Sdf Union(std::vector<Sdf> shapes)
{
    return [s = std::move(shapes)](Vec2 p)
    {
        double d = std::numeric_limits<double>::max();
        for (const Sdf& shape : s)
            d = std::min(d, shape(p));
        return d;
    };
}

Sdf Intersect(Sdf a, Sdf b)
{
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), b(p)); };
}

Sdf Subtract(Sdf a, Sdf b)
{
    // Negating b swaps its inside and outside, so the max keeps what is in a and not in b.
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), -b(p)); };
}

Sdf Grow(Sdf shape, double amount)
{
    return [s = std::move(shape), amount](Vec2 p) { return s(p) - amount; };
}

Sdf Outline(Sdf shape, double width)
{
    return [s = std::move(shape), width](Vec2 p) { return std::abs(s(p)) - width * 0.5; };
}

Sdf Translated(Sdf shape, Vec2 offset)
{
    return [s = std::move(shape), offset](Vec2 p) { return s(p - offset); };
}

std::vector<Vec2> Curve(Vec2 a, Vec2 c, Vec2 b, int steps)
{
    std::vector<Vec2> points;
    for (int i = 0; i <= steps; ++i)
    {
        const double t = static_cast<double>(i) / steps;
        points.push_back(Lerp(Lerp(a, c, t), Lerp(c, b, t), t));
    }
    return points;
}
