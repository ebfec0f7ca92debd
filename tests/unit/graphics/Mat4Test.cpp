/*
 * Checks the matrix helpers against hand-worked values: storage order, multiplication order,
 * agreement between the in-place operations and their builders, and the direction of rotation. The
 * rotation tests turn known points and compare the results, while the layout test reads elements
 * directly. The anonymous-namespace helpers compare matrices and points within a tolerance and
 * supply a matrix whose entries all differ. The tests share no state and can run in any order.
 */
#include "graphics/Mat4.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
constexpr float kHalfPi = 1.5707964f;

void ExpectMatrixNear(const Mat4& actual, const Mat4& expected, float tolerance)
{
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
}

void ExpectPointNear(Vec3 actual, Vec3 expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A matrix with no zero and no repeated entry, so a misplaced index shows.
Mat4 Distinct()
{
    Mat4 m;
    // Even indices give 1, 3, 5 up to 15 and odd ones -1, -2, -3 down to -8, so swapping two
    // elements always changes the matrix.
    for (std::size_t i = 0; i < 16; ++i)
        m.m[i] = static_cast<float>(i + 1) * (i % 2 == 0 ? 1.0f : -0.5f);
    return m;
}
} // namespace

TEST(Mat4, LayoutIsColumnMajor)
{
    const Mat4 identity = IdentityMat4();
    // Indices 0, 5, 10 and 15 are the diagonal.
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ(identity.m[i], i % 5 == 0 ? 1.0f : 0.0f) << i;

    const Mat4 t = TranslationMatrix({2.0f, 3.0f, 4.0f});
    EXPECT_EQ(t.m[12], 2.0f);
    EXPECT_EQ(t.m[13], 3.0f);
    EXPECT_EQ(t.m[14], 4.0f);
    EXPECT_EQ(t.m[15], 1.0f);
    // In row-major storage the x offset would sit here, so the zero rules that layout out.
    EXPECT_EQ(t.m[3], 0.0f);

    const Mat4 s = ScaleMatrix({2.0f, 3.0f, 4.0f});
    EXPECT_EQ(s.m[0], 2.0f);
    EXPECT_EQ(s.m[5], 3.0f);
    EXPECT_EQ(s.m[10], 4.0f);
    EXPECT_EQ(s.m[15], 1.0f);
}

TEST(Mat4, MultiplyAppliesTheRightFactorFirst)
{
    // Column j of a x b is a applied to column j of b.
    const Mat4 a = Distinct();
    const Mat4 b = TranslationMatrix({1.0f, 2.0f, 3.0f});
    const Mat4 product = MultiplyMat4(a, b);
    for (std::size_t row = 0; row < 4; ++row)
    {
        EXPECT_EQ(product.m[row], a.m[row]);
        // Exact comparison works because these small whole numbers and halves have no rounding in
        // float.
        EXPECT_EQ(product.m[12 + row],
                  a.m[row] * 1.0f + a.m[4 + row] * 2.0f + a.m[8 + row] * 3.0f + a.m[12 + row]);
    }

    const Mat4 moveThenScale =
        MultiplyMat4(ScaleMatrix({2.0f, 2.0f, 2.0f}), TranslationMatrix({1.0f, 0.0f, 0.0f}));
    // Moving first gives x = (1 + 1) * 2 = 4; scaling first would give 1 * 2 + 1 = 3.
    ExpectPointNear(TransformPoint(moveThenScale, {1.0f, 1.0f, 1.0f}), {4.0f, 2.0f, 2.0f}, 0.0f);
}

TEST(Mat4, InPlaceOperationsEqualMultiplyingByTheirBuilders)
{
    const Mat4 m = Distinct();
    const Vec3 v{2.0f, -3.0f, 0.5f};
    ExpectMatrixNear(Mat4Translate(m, v), MultiplyMat4(m, TranslationMatrix(v)), 1e-5f);
    ExpectMatrixNear(Mat4Scale(m, v), MultiplyMat4(m, ScaleMatrix(v)), 1e-5f);
    const Vec3 axis{1.0f, 2.0f, -2.0f};
    ExpectMatrixNear(Mat4Rotate(m, 0.7f, axis), MultiplyMat4(m, RotationMatrix(0.7f, axis)), 1e-4f);

    // Column 3 of m survives scaling and rotation unchanged.
    for (std::size_t i = 12; i < 16; ++i)
    {
        EXPECT_EQ(Mat4Scale(m, v).m[i], m.m[i]);
        EXPECT_EQ(Mat4Rotate(m, 0.7f, axis).m[i], m.m[i]);
    }
}

TEST(Mat4, PositiveRotationAboutZTurnsXTowardsY)
{
    ExpectPointNear(TransformPoint(RotationMatrix(kHalfPi, {0.0f, 0.0f, 1.0f}), {1, 0, 0}),
                    {0, 1, 0}, 1e-6f);
    // The axis is normalised first.
    ExpectPointNear(TransformPoint(RotationMatrix(kHalfPi, {0.0f, 0.0f, 2.0f}), {1, 0, 0}),
                    {0, 1, 0}, 1e-6f);
    ExpectPointNear(TransformPoint(RotationMatrix(kHalfPi, {0.0f, 0.0f, 1.0f}), {0, 1, 5}),
                    {-1, 0, 5}, 1e-6f);
    // About x, y turns towards z; about y, z turns towards x.
    ExpectPointNear(TransformPoint(RotationMatrix(kHalfPi, {1.0f, 0.0f, 0.0f}), {0, 1, 0}),
                    {0, 0, 1}, 1e-6f);
    ExpectPointNear(TransformPoint(RotationMatrix(kHalfPi, {0.0f, 1.0f, 0.0f}), {0, 0, 1}),
                    {1, 0, 0}, 1e-6f);
}

TEST(Mat4, RotationKeepsLengthsAboutAnOddAxis)
{
    const Mat4 r = RotationMatrix(1.1f, {1.0f, 1.0f, 1.0f});
    // A turn of 1.1 rad about the axis leaves the axis itself in place.
    ExpectPointNear(TransformPoint(r, {2.0f, 2.0f, 2.0f}), {2.0f, 2.0f, 2.0f}, 1e-5f);
    // The start vector has length sqrt(9 + 16) = 5, which the turn must keep.
    const Vec3 p = TransformPoint(r, {3.0f, 0.0f, 4.0f});
    EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), 5.0f, 1e-5f);
}
