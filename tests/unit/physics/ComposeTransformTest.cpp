/*
 * Checks how two transform blocks combine into one, both through the rule used for game objects
 * and by calling ComposeTransform directly. The expected numbers fit one formula: the second
 * block's position is scaled by its own scale, turned by the first block's rotation and added to
 * the first block's position, while scales multiply and rotations add. WorldOf feeds that formula
 * a parent with unit scale, so the first two tests see no parent scale and the last one does.
 */
#include "physics/Transform2D.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
constexpr float kHalfPi = 1.5707964f;

// The game-object rule: the parent's world block with its scale left out.
Transform2D WorldOf(const Transform2D& local, Transform2D parentWorld)
{
    // The parent comes in by value, so the caller's block keeps its scale. One is the neutral
    // factor: with the parent's scale of 2 left in, the child at (2, 3) under (10, 5) would land
    // at (22, 13) instead of (12, 8).
    parentWorld.scaleX = 1.0f;
    parentWorld.scaleY = 1.0f;
    // The child goes first, so its rotation turns the parent's position. For the quarter-turned
    // child, (10, 5) becomes (-5, 10), and adding (2, 0) gives (-3, 10).
    return ComposeTransform(local, parentWorld);
}
} // namespace

TEST(ComposeTransform, ChildUnderParent)
{
    struct Case
    {
        const char* what;
        Transform2D local;
        Transform2D parent;
        float x, y, rotation;
    };
    const Case cases[] = {
        {"plain translation", {2, 0, 1, 1, 0}, {10, 5, 1, 1, 0}, 12, 5, 0},
        {"quarter-turned child", {2, 0, 1, 1, kHalfPi}, {10, 5, 1, 1, 0}, -3, 10, kHalfPi},
        {"turned child, turned parent",
         {1, 0, 1, 1, kHalfPi},
         {10, 0, 1, 1, 0.5f},
         1,
         10,
         kHalfPi + 0.5f},
        // The parent's own rotation does not turn the child's offset.
        {"turned parent only", {2, 0, 1, 1, 0}, {10, 5, 1, 1, kHalfPi}, 12, 5, kHalfPi},
        {"parent scale ignored", {2, 3, 1, 1, 0}, {10, 5, 2, 2, 0}, 12, 8, 0},
    };
    for (const Case& c : cases)
    {
        const Transform2D world = WorldOf(c.local, c.parent);
        // Positions need a tolerance because the cosine of a float quarter turn is not exactly
        // zero.
        EXPECT_NEAR(world.positionX, c.x, 1e-5f) << c.what;
        EXPECT_NEAR(world.positionY, c.y, 1e-5f) << c.what;
        EXPECT_FLOAT_EQ(world.rotation, c.rotation) << c.what;
        EXPECT_FLOAT_EQ(world.scaleX, c.local.scaleX) << c.what;
        EXPECT_FLOAT_EQ(world.scaleY, c.local.scaleY) << c.what;
    }
}

TEST(ComposeTransform, ParentScaleNeverReachesTheChild)
{
    const Transform2D local{1.5f, -2.0f, 3.0f, 0.5f, 0.25f};
    const Transform2D small = WorldOf(local, {4.0f, 6.0f, 1.0f, 1.0f, 0.0f});
    const Transform2D large = WorldOf(local, {4.0f, 6.0f, 2.0f, 2.0f, 0.0f});
    // Exact equality is fair here: once WorldOf has overwritten the scales, both calls pass
    // identical numbers.
    EXPECT_EQ(small.positionX, large.positionX);
    EXPECT_EQ(small.positionY, large.positionY);
    EXPECT_EQ(large.scaleX, 3.0f);
    EXPECT_EQ(large.scaleY, 0.5f);
}

TEST(ComposeTransform, ScalesOfBothBlocksMultiplyWhenPassed)
{
    // Called directly (not through the game-object rule) B's scale stretches
    // B's position before A's rotation turns it.
    const Transform2D a{1.0f, 2.0f, 3.0f, 4.0f, kHalfPi};
    const Transform2D b{5.0f, 7.0f, 2.0f, 0.5f, 0.25f};
    const Transform2D r = ComposeTransform(a, b);
    // B's scaled position (10, 3.5) turned a quarter: (-3.5, 10).
    EXPECT_NEAR(r.positionX, 1.0f - 3.5f, 1e-5f);
    EXPECT_NEAR(r.positionY, 2.0f + 10.0f, 1e-5f);
    // Scales multiply per axis: 3 * 2 = 6 and 4 * 0.5 = 2.
    EXPECT_FLOAT_EQ(r.scaleX, 6.0f);
    EXPECT_FLOAT_EQ(r.scaleY, 2.0f);
    EXPECT_FLOAT_EQ(r.rotation, kHalfPi + 0.25f);
}
