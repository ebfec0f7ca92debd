#pragma once
// 4x4 float matrices for rendering: column-major (element of row r, column c
// is m[c * 4 + r], translation in 12, 13, 14), applied to column vectors, and
// passed to the GPU without transposition.
#include "basictypes/Vec3.h"

#include <array>

struct Mat3;

struct Mat4
{
    std::array<float, 16> m{}; // all zero at construction
};

Mat4 IdentityMat4();
// a x b.
Mat4 MultiplyMat4(const Mat4& a, const Mat4& b);
// m x S(v): columns 0, 1, 2 of m scaled by v.x, v.y, v.z.
Mat4 Mat4Scale(const Mat4& m, Vec3 v);
// m x R, R the rotation by `angle` radians about `axis` (normalised here); a
// positive angle about (0, 0, 1) turns x towards y.
Mat4 Mat4Rotate(const Mat4& m, float angle, Vec3 axis);
// m x T(v).
Mat4 Mat4Translate(const Mat4& m, Vec3 v);

// The builders on the identity.
Mat4 TranslationMatrix(Vec3 v);
Mat4 ScaleMatrix(Vec3 v);
Mat4 RotationMatrix(float angle, Vec3 axis);

// m applied to the point (x, y, z, 1).
Vec3 TransformPoint(const Mat4& m, Vec3 point);

// A 2D affine map (3x3, row-major) as a 4x4 matrix: its 2x2 block and its
// translation in place, z passed through unchanged.
Mat4 WidenToMat4(const Mat3& m);
