/*
 * Builds and combines 4x4 matrices by multiplying on the right, so an added scale, rotation or
 * translation acts on a point before what the matrix already held. The two At helpers turn a row
 * and a column into an index; WidenToMat4 alone writes raw indices. The builders that take only a
 * vector or an angle start from the identity and hand over to the matching Mat4 function. Nothing
 * is shared between calls, and each result is returned by value.
 */
#include "graphics/Mat4.h"

#include "physics/Mat3.h"

#include <cmath>

namespace
{
float& At(Mat4& matrix, int row, int column)
{
    // Row 1 of column 3, the y translation, is 3 * 4 + 1 = 13.
    return matrix.m[static_cast<std::size_t>(column * 4 + row)];
}

float At(const Mat4& matrix, int row, int column)
{
    return matrix.m[static_cast<std::size_t>(column * 4 + row)];
}

// Column `column` of the result := sum of m's columns 0..2 weighted by w.
void SetWeightedColumn(Mat4& result, const Mat4& m, int column, Vec3 w)
{
    for (int row = 0; row < 4; ++row)
        At(result, row, column) = At(m, row, 0) * w.x + At(m, row, 1) * w.y + At(m, row, 2) * w.z;
}

void CopyColumn(Mat4& result, const Mat4& m, int column)
{
    for (int row = 0; row < 4; ++row)
        At(result, row, column) = At(m, row, column);
}
} // namespace

Mat4 IdentityMat4()
{
    Mat4 identity;
    for (int i = 0; i < 4; ++i)
        At(identity, i, i) = 1.0f;
    return identity;
}

Mat4 MultiplyMat4(const Mat4& a, const Mat4& b)
{
    Mat4 result;
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 4; ++row)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += At(a, row, k) * At(b, k, column);
            At(result, row, column) = sum;
        }
    }
    return result;
}

Mat4 Mat4Scale(const Mat4& m, Vec3 v)
{
    Mat4 result = m;
    const float factors[3] = {v.x, v.y, v.z};
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 4; ++row)
            At(result, row, column) *= factors[column];
    return result;
}

Mat4 Mat4Rotate(const Mat4& m, float angle, Vec3 axis)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;
    // The axis may have any length except zero, which would divide by zero below.
    const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    const float x = axis.x / length;
    const float y = axis.y / length;
    const float z = axis.z / length;

    Mat4 result;
    // Each braced triple is one column of the rotation. For 90 degrees about (0, 0, 1), c = 0, s =
    // 1 and t = 1, so the first is (0, 1, 0).
    SetWeightedColumn(result, m, 0, {c + t * x * x, t * x * y + z * s, t * x * z - y * s});
    SetWeightedColumn(result, m, 1, {t * x * y - z * s, c + t * y * y, t * y * z + x * s});
    SetWeightedColumn(result, m, 2, {t * x * z + y * s, t * y * z - x * s, c + t * z * z});
    CopyColumn(result, m, 3);
    return result;
}

Mat4 Mat4Translate(const Mat4& m, Vec3 v)
{
    Mat4 result = m;
    for (int row = 0; row < 4; ++row)
        At(result, row, 3) =
            At(m, row, 0) * v.x + At(m, row, 1) * v.y + At(m, row, 2) * v.z + At(m, row, 3);
    return result;
}

Mat4 TranslationMatrix(Vec3 v)
{
    return Mat4Translate(IdentityMat4(), v);
}

Mat4 ScaleMatrix(Vec3 v)
{
    return Mat4Scale(IdentityMat4(), v);
}

Mat4 RotationMatrix(float angle, Vec3 axis)
{
    return Mat4Rotate(IdentityMat4(), angle, axis);
}

Vec3 TransformPoint(const Mat4& m, Vec3 point)
{
    Vec3 result;
    float* out[3] = {&result.x, &result.y, &result.z};
    // Row 3 is left out and there is no divide by w, so this suits affine matrices, not
    // perspective ones.
    for (int row = 0; row < 3; ++row)
        *out[row] = At(m, row, 0) * point.x + At(m, row, 1) * point.y + At(m, row, 2) * point.z +
                    At(m, row, 3);
    return result;
}

Mat4 WidenToMat4(const Mat3& m)
{
    Mat4 out = IdentityMat4();
    // The source is row-major, so its second element, row 0 of column 1, goes to index 4 here.
    out.m[0] = m.m[0];
    out.m[1] = m.m[3];
    out.m[4] = m.m[1];
    out.m[5] = m.m[4];
    out.m[12] = m.m[2];
    out.m[13] = m.m[5];
    return out;
}
