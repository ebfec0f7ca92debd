/*
 * Queues debug lines, arcs and the origin marker, then reads back the vertices they left behind.
 * The drawing calls add to a table of buffers keyed by space address, and DebugLinesOf gives the
 * buffer of one key, with null for lines of no space. The table outlives a single test, so the
 * fixture empties it before and after each one; leftovers would shift the counts and vertex
 * indices checked here.
 */
#include "core/Space.h"
#include "graphics/DebugLineBuffer.h"
#include "graphics/GraphicsManager.h"
#include "physics/Mat3.h"

#include <gtest/gtest.h>
#include <numbers>

namespace
{
class DebugLinesTest : public ::testing::Test
{
protected:
    void SetUp() override { gDebugLines().clear(); }
    void TearDown() override { gDebugLines().clear(); }

    GraphicsManager& graphics = *GraphicsManager::GetInstance();
    const Vec4 red{1, 0, 0, 1};
};

void ExpectPoint(const DebugLineVertex& v, float x, float y, float z)
{
    EXPECT_NEAR(v.position.x, x, 1e-5f);
    EXPECT_NEAR(v.position.y, y, 1e-5f);
    EXPECT_NEAR(v.position.z, z, 1e-5f);
}
} // namespace

TEST_F(DebugLinesTest, SegmentsQueueTwoVerticesInTheirSpace)
{
    int space = 0; // any address serves as a key
    const auto* key = reinterpret_cast<const ZGameObject*>(&space);
    graphics.AddDebugLine2D({1, 2}, {3, 4}, red, key);

    const DebugLineBuffer& buffer = DebugLinesOf(key);
    ASSERT_EQ(buffer.mCount, 2u);
    ExpectPoint(buffer.mVertices[0], 1, 2, 0);
    ExpectPoint(buffer.mVertices[1], 3, 4, 0);
    EXPECT_FLOAT_EQ(buffer.mVertices[1].color.x, 1.0f);
    EXPECT_EQ(DebugLinesOf(nullptr).mCount, 0u);
}

TEST_F(DebugLinesTest, AMatrixMovesXAndYAndLeavesZ)
{
    Mat3 m;
    // Rows follow one another: the first point gives x = 2 * 1 + 5 = 7 and y = 3 * 1 + 7 = 10, and
    // its z stays 9.
    m.m = {2, 0, 5, 0, 3, 7, 0, 0, 1};
    graphics.AddDebugLine({1, 1, 9}, {0, 0, 1}, red, &m, nullptr);
    ExpectPoint(DebugLinesOf(nullptr).mVertices[0], 7, 10, 9);
    ExpectPoint(DebugLinesOf(nullptr).mVertices[1], 5, 7, 1);
}

TEST_F(DebugLinesTest, ArcsAreFiftySegmentsAndABackwardArcIsNothing)
{
    const float twoPi = 2 * std::numbers::pi_v<float>;
    graphics.AddDebugArc({0, 0, 0}, 1, red, 0, twoPi, nullptr);
    const DebugLineBuffer& buffer = DebugLinesOf(nullptr);
    ASSERT_EQ(buffer.mCount, 100u);
    ExpectPoint(buffer.mVertices[0], 1, 0, 0);
    ExpectPoint(buffer.mVertices[99], 1, 0, 0);
    // Vertex 1 ends the first segment, one fiftieth of the turn along; vertex 99 ends the last one
    // and closes the circle.
    ExpectPoint(buffer.mVertices[1], std::cos(twoPi / 50), std::sin(twoPi / 50), 0);

    graphics.AddDebugArc({0, 0, 0}, 1, red, 1, 0.5f, nullptr);
    EXPECT_EQ(buffer.mCount, 100u);
    graphics.AddDebugArc({0, 0, 2}, 3, red, 1, 1, nullptr); // zero length, still 50
    EXPECT_EQ(buffer.mCount, 200u);
    // The backward arc added nothing, so index 100 starts this arc: 2 * (1 + 3) = 8.
    EXPECT_FLOAT_EQ(buffer.mVertices[100].position.z, 8.0f); // z x (1 + radius)
}

TEST_F(DebugLinesTest, AFullBufferDropsFurtherSegments)
{
    // Each segment ends at x = i, so the last stored vertex tells whether the ten surplus segments
    // were dropped or overwrote earlier ones.
    for (std::size_t i = 0; i < kDebugLineMaxVertices / 2 + 10; ++i)
        graphics.AddDebugLine2D({0, 0}, {static_cast<float>(i), 0}, red, nullptr);
    const DebugLineBuffer& buffer = DebugLinesOf(nullptr);
    EXPECT_EQ(buffer.mCount, kDebugLineMaxVertices);
    ExpectPoint(buffer.mVertices[kDebugLineMaxVertices - 1],
                static_cast<float>(kDebugLineMaxVertices / 2 - 1), 0, 0);
}

TEST_F(DebugLinesTest, TheOriginMarkerIsTwelveSegmentsOfNoSpace)
{
    DrawDebugAxes();
    const DebugLineBuffer& buffer = DebugLinesOf(nullptr);
    ASSERT_EQ(buffer.mCount, 24u);
    ExpectPoint(buffer.mVertices[1], 100, 100, 0);
    ExpectPoint(buffer.mVertices[7], 100, -100, 0);
    ExpectPoint(buffer.mVertices[8], -50, -50, 0);
    EXPECT_FLOAT_EQ(buffer.mVertices[8].color.y, 0.5f);
    ExpectPoint(buffer.mVertices[23], -100, -100, 0);

    ClearDebugLines();
    EXPECT_EQ(buffer.mCount, 0u);
}

TEST_F(DebugLinesTest, ASpaceTakesItsQueueAlongWhenItGoes)
{
    // Declared outside the block because the address is looked up again after the space is gone;
    // it is never dereferenced.
    const ZGameObject* key = nullptr;
    {
        Space space;
        key = &space;
        graphics.AddDebugLine2D({0, 0}, {1, 1}, red, key);
        EXPECT_EQ(gDebugLines().count(key), 1u);
    }
    EXPECT_EQ(gDebugLines().count(key), 0u);
}
