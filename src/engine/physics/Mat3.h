#pragma once
// 3x3 float matrices for 2D affine maps: row-major, applied to column
// vectors, so (x, y) maps to (m0 x + m1 y + m2, m3 x + m4 y + m5); the bottom
// row is 0, 0, 1 for every matrix built here.
#include "basictypes/Vec2.h"
#include "physics/Transform2D.h"

#include <array>

struct Mat3
{
    std::array<float, 9> m{}; // all zero at construction
};

void Mat3Identity(Mat3& out);
Mat3 Mat3Translation(float x, float y);
Mat3 Mat3Rotation(float radians);
// angle x 3.1415927 / 180 in single precision, then Mat3Rotation.
Mat3 Mat3RotationDegrees(float degrees);
// a x b, row by column.
Mat3 MultiplyMat3(const Mat3& a, const Mat3& b);
// translation(position) x rotation x scale: points are scaled, turned, moved.
Mat3 ModelMatrix(const Transform2D& transform);
// The exact inverse of ModelMatrix; all zero when a scale is 0.
Mat3 InverseModelMatrix(const Transform2D& transform);
// m applied to the point (x, y, 1).
Vec2 TransformPoint(const Mat3& m, Vec2 point);
