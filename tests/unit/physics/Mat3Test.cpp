/*
 * Checks the 3x3 matrix helpers against hand-worked elements and points. Matrices are stored row
 * by row and applied to column vectors, so in a product the right-hand factor acts first.
 * ModelMatrix is compared with the product of its translation, rotation and scale, and
 * InverseModelMatrix is then multiplied with it from both sides. A block with a zero scale has no
 * inverse, and the last test fixes the result for that case.
 */
#include "physics/Mat3.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
constexpr float kHalfPi = 1.5707964f;

// Element i sits in row i / 3 and column i % 3, so a failure at element 5 means row 1, column 2. A
// tolerance of 0 demands equal values.
void ExpectMatrixNear(const Mat3& actual, const std::array<float, 9>& expected, float tolerance)
{
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_NEAR(actual.m[i], expected[i], tolerance) << "element " << i;
}

constexpr std::array<float, 9> kIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
} // namespace

TEST(Mat3, BuildersFollowTheRowMajorLayout)
{
    Mat3 identity;
    // Starting from sevens shows that Mat3Identity writes all nine elements, zeros included, and
    // does not rely on a cleared matrix.
    identity.m.fill(7.0f);
    Mat3Identity(identity);
    ExpectMatrixNear(identity, kIdentity, 0.0f);

    // The offsets belong in the third column, at elements 2 and 5. A column-major layout would put
    // them at 6 and 7.
    ExpectMatrixNear(Mat3Translation(3.0f, -4.0f), {1, 0, 3, 0, 1, -4, 0, 0, 1}, 0.0f);

    const float c = std::cos(0.3f);
    const float s = std::sin(0.3f);
    ExpectMatrixNear(Mat3Rotation(0.3f), {c, -s, 0, s, c, 0, 0, 0, 1}, 0.0f);
}

TEST(Mat3, RotationByDegreesTurnsXTowardsY)
{
    const Vec2 turned = TransformPoint(Mat3RotationDegrees(90.0f), {1.0f, 0.0f});
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(turned.y, 1.0f);

    const Vec2 half = TransformPoint(Mat3RotationDegrees(180.0f), {1.0f, 2.0f});
    EXPECT_NEAR(half.x, -1.0f, 1e-6f);
    EXPECT_NEAR(half.y, -2.0f, 1e-6f);
}

TEST(Mat3, MultiplyIsRowByColumn)
{
    // Translating after turning moves the turned point; the other order turns
    // the moved one.
    const Mat3 turn = Mat3Rotation(kHalfPi);
    const Mat3 move = Mat3Translation(10.0f, 0.0f);
    // The right factor acts first: (1, 0) turns to (0, 1), then moves to (10, 1). Swapped below,
    // (1, 0) moves to (11, 0), then turns to (0, 11).
    const Vec2 turnThenMove = TransformPoint(MultiplyMat3(move, turn), {1.0f, 0.0f});
    EXPECT_NEAR(turnThenMove.x, 10.0f, 1e-6f);
    EXPECT_NEAR(turnThenMove.y, 1.0f, 1e-6f);
    const Vec2 moveThenTurn = TransformPoint(MultiplyMat3(turn, move), {1.0f, 0.0f});
    EXPECT_NEAR(moveThenTurn.x, 0.0f, 1e-5f);
    EXPECT_NEAR(moveThenTurn.y, 11.0f, 1e-5f);
}

TEST(Mat3, ModelMatrixScalesThenTurnsThenMoves)
{
    ExpectMatrixNear(ModelMatrix(Transform2D{}), kIdentity, 0.0f);

    // (1, 1) scales to (2, 1), then moves by (3, 4) to (5, 5). Moving before scaling would give x
    // = 8.
    const Vec2 scaledAndMoved = TransformPoint(ModelMatrix({3.0f, 4.0f, 2.0f, 1.0f, 0.0f}), {1, 1});
    EXPECT_FLOAT_EQ(scaledAndMoved.x, 5.0f);
    EXPECT_FLOAT_EQ(scaledAndMoved.y, 5.0f);

    // (1, 0) scaled to (2, 0), turned to (0, 2), moved to (3, 6).
    const Vec2 all = TransformPoint(ModelMatrix({3.0f, 4.0f, 2.0f, 5.0f, kHalfPi}), {1, 0});
    EXPECT_NEAR(all.x, 3.0f, 1e-6f);
    EXPECT_NEAR(all.y, 6.0f, 1e-6f);

    const Transform2D block{-2.0f, 7.5f, 0.5f, 3.0f, 0.8f};
    // Translation * rotation * scale, read from the right, is the order in the test's name. The
    // scale matrix is filled in by hand, with the factors on the diagonal.
    const Mat3 product =
        MultiplyMat3(MultiplyMat3(Mat3Translation(block.positionX, block.positionY),
                                  Mat3Rotation(block.rotation)),
                     [&]
                     {
                         Mat3 scale;
                         scale.m = {block.scaleX, 0, 0, 0, block.scaleY, 0, 0, 0, 1};
                         return scale;
                     }());
    ExpectMatrixNear(ModelMatrix(block), product.m, 1e-6f);
}

TEST(Mat3, InverseUndoesTheModelMatrix)
{
    // The blocks include mirrored axes (negative scales) and scales a million times apart, where
    // rounding errors grow most easily.
    const Transform2D blocks[] = {
        {0.0f, 0.0f, 1.0f, 1.0f, 0.0f},       {3.0f, 4.0f, 2.0f, 1.0f, 0.0f},
        {-5.0f, 2.5f, 0.25f, 4.0f, 1.0f},     {100.0f, -40.0f, -2.0f, 3.0f, -2.5f},
        {0.5f, 0.5f, -1.0f, -1.0f, 3.14159f}, {12.0f, 0.0f, 1e-3f, 1e3f, kHalfPi},
    };
    for (const Transform2D& b : blocks)
    {
        const Mat3 model = ModelMatrix(b);
        const Mat3 inverse = InverseModelMatrix(b);
        // Both orders are checked, since a matrix built with its steps in the wrong order need not
        // cancel from either side.
        ExpectMatrixNear(MultiplyMat3(inverse, model), kIdentity, 1e-4f);
        ExpectMatrixNear(MultiplyMat3(model, inverse), kIdentity, 1e-4f);

        const Vec2 back = TransformPoint(inverse, TransformPoint(model, {1.5f, -2.0f}));
        EXPECT_NEAR(back.x, 1.5f, 1e-3f) << b.positionX << ", " << b.rotation;
        EXPECT_NEAR(back.y, -2.0f, 1e-3f) << b.positionX << ", " << b.rotation;
    }
}

TEST(Mat3, InverseOfAZeroScaleIsAllZero)
{
    // One zero axis is enough to lose the inverse, whichever axis it is. Negative zero compares
    // equal to zero and must take the same path.
    const Transform2D flat[] = {{3.0f, 4.0f, 0.0f, 2.0f, 0.5f},
                                {3.0f, 4.0f, 2.0f, 0.0f, 0.5f},
                                {1.0f, 1.0f, -0.0f, 1.0f, 0.0f}};
    for (const Transform2D& b : flat)
    {
        const Mat3 inverse = InverseModelMatrix(b);
        // The empty braces make an array of nine zeros, so even the bottom-right element is 0, not
        // the 1 of an ordinary transform. Points then land on the origin instead of turning into
        // infinity or NaN.
        ExpectMatrixNear(inverse, {}, 0.0f);
        const Vec2 p = TransformPoint(inverse, {9.0f, -9.0f});
        EXPECT_EQ(p.x, 0.0f);
        EXPECT_EQ(p.y, 0.0f);
    }
}
