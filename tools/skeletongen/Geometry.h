#pragma once
// Plane maths for authoring: points, angles and the 2x3 bone transforms of
// the export format (world = [a b; c d] * local + (x, y), y up).
#include <cmath>

struct Vec2
{
    double x = 0.0;
    double y = 0.0;
};

inline Vec2 operator+(Vec2 a, Vec2 b)
{
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b)
{
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, double k)
{
    return {a.x * k, a.y * k};
}
inline Vec2 operator*(double k, Vec2 a)
{
    return {a.x * k, a.y * k};
}
inline double Dot(Vec2 a, Vec2 b)
{
    return a.x * b.x + a.y * b.y;
}
inline double Cross(Vec2 a, Vec2 b)
{
    return a.x * b.y - a.y * b.x;
}
inline double Length(Vec2 a)
{
    return std::sqrt(Dot(a, a));
}
inline Vec2 Lerp(Vec2 a, Vec2 b, double t)
{
    return a + (b - a) * t;
}

constexpr double kPi = 3.14159265358979323846;
inline double Radians(double degrees)
{
    return degrees * kPi / 180.0;
}
inline double Degrees(double radians)
{
    return radians * 180.0 / kPi;
}
inline Vec2 Direction(double degrees)
{
    return {std::cos(Radians(degrees)), std::sin(Radians(degrees))};
}
inline Vec2 Rotate(Vec2 p, double degrees)
{
    const double c = std::cos(Radians(degrees));
    const double s = std::sin(Radians(degrees));
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

struct Affine
{
    double a = 1.0;
    double b = 0.0;
    double c = 0.0;
    double d = 1.0;
    double x = 0.0;
    double y = 0.0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + x, c * p.x + d * p.y + y}; }
    // The inverse; bones of the generator never have a zero scale.
    Affine Inverse() const
    {
        const double det = a * d - b * c;
        Affine inv{d / det, -b / det, -c / det, a / det, 0.0, 0.0};
        inv.x = -(inv.a * x + inv.b * y);
        inv.y = -(inv.c * x + inv.d * y);
        return inv;
    }
    // Angle of the transformed X axis, degrees.
    double Angle() const { return Degrees(std::atan2(c, a)); }
    double ScaleX() const { return std::sqrt(a * a + c * c); }
};

// Parent x local.
inline Affine Compose(const Affine& p, const Affine& l)
{
    return {p.a * l.a + p.b * l.c, p.a * l.b + p.b * l.d,       p.c * l.a + p.d * l.c,
            p.c * l.b + p.d * l.d, p.a * l.x + p.b * l.y + p.x, p.c * l.x + p.d * l.y + p.y};
}

// A bone's local transform (no shear).
inline Affine LocalTransform(double x, double y, double rotation, double scaleX, double scaleY)
{
    const double c = std::cos(Radians(rotation));
    const double s = std::sin(Radians(rotation));
    return {scaleX * c, -scaleY * s, scaleX * s, scaleY * c, x, y};
}
