#include "physics/Mat3.h"

#include <cmath>

void Mat3Identity(Mat3& out)
{
    out.m = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
}

Mat3 Mat3Translation(float x, float y)
{
    Mat3 result;
    Mat3Identity(result);
    result.m[2] = x;
    result.m[5] = y;
    return result;
}

Mat3 Mat3Rotation(float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    Mat3 result;
    result.m = {c, -s, 0.0f, s, c, 0.0f, 0.0f, 0.0f, 1.0f};
    return result;
}

Mat3 Mat3RotationDegrees(float degrees)
{
    return Mat3Rotation(degrees * 3.1415927f / 180.0f);
}

Mat3 MultiplyMat3(const Mat3& a, const Mat3& b)
{
    Mat3 result;
    for (std::size_t row = 0; row < 3; ++row)
    {
        for (std::size_t column = 0; column < 3; ++column)
        {
            float sum = 0.0f;
            for (std::size_t k = 0; k < 3; ++k)
                sum += a.m[row * 3 + k] * b.m[k * 3 + column];
            result.m[row * 3 + column] = sum;
        }
    }
    return result;
}

// Both builders write out the products in closed form: the same values as the
// matrix products for finite inputs, without the 0 x inf terms a full product
// would add for an infinite coordinate.
Mat3 ModelMatrix(const Transform2D& transform)
{
    const float c = std::cos(transform.rotation);
    const float s = std::sin(transform.rotation);
    Mat3 result;
    result.m = {c * transform.scaleX,
                -s * transform.scaleY,
                transform.positionX,
                s * transform.scaleX,
                c * transform.scaleY,
                transform.positionY,
                0.0f,
                0.0f,
                1.0f};
    return result;
}

Mat3 InverseModelMatrix(const Transform2D& transform)
{
    Mat3 result; // all zero: the answer for a zero scale
    if (transform.scaleX == 0.0f || transform.scaleY == 0.0f)
        return result;

    // scale(1 / s) x rotation(-r), then that times translation(-p).
    const float c = std::cos(-transform.rotation);
    const float s = std::sin(-transform.rotation);
    const float inverseX = 1.0f / transform.scaleX;
    const float inverseY = 1.0f / transform.scaleY;
    const float m0 = inverseX * c;
    const float m1 = inverseX * -s;
    const float m3 = inverseY * s;
    const float m4 = inverseY * c;
    const float px = -transform.positionX;
    const float py = -transform.positionY;
    result.m = {m0, m1, m0 * px + m1 * py, m3, m4, m3 * px + m4 * py, 0.0f, 0.0f, 1.0f};
    return result;
}

Vec2 TransformPoint(const Mat3& m, Vec2 point)
{
    return {m.m[0] * point.x + m.m[1] * point.y + m.m[2],
            m.m[3] * point.x + m.m[4] * point.y + m.m[5]};
}
