#include "physics/Raycast.h"

#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "physics/Collider.h"
#include "physics/PhysicsSystem.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{
constexpr float kQuarterTurn = 0.78539819f; // pi / 4
constexpr float kInfinity = std::numeric_limits<float>::infinity();

RaycastHit Segment(Vec2 start, Vec2 end)
{
    RaycastHit segment;
    segment.start = start;
    segment.end = end;
    return segment;
}

// Centre and full size of an unrotated world block.
Transform2D Box(float x, float y, float width, float height)
{
    return {x, y, width, height, 0.0f};
}

void ExpectVecNear(Vec2 actual, Vec2 expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

void ExpectEdge(const RaycastHit& hit, Vec2 start, Vec2 end, Vec2 normal, float offset)
{
    ExpectVecNear(hit.start, start);
    ExpectVecNear(hit.end, end);
    ExpectVecNear(hit.normal, normal);
    EXPECT_NEAR(hit.offset, offset, 1e-5f);
}

// A record no raycast writes, to see that a miss leaves the caller's alone.
RaycastHit Untouched()
{
    return {{-7.0f, -7.0f}, {-7.0f, -7.0f}, {-7.0f, -7.0f}, -7.0f};
}

void ExpectUntouched(const RaycastHit& hit)
{
    ExpectEdge(hit, {-7.0f, -7.0f}, {-7.0f, -7.0f}, {-7.0f, -7.0f}, -7.0f);
}
} // namespace

// Colliders registered through their own Initialize, with their world blocks
// set directly. Two plain objects stand in for spaces: only their addresses
// key the physics system's lists.
class RaycastTest : public ::testing::Test
{
protected:
    void SetUp() override { ForgetSpaces(); }
    void TearDown() override
    {
        mOwners.clear(); // each collider's Shutdown takes it off its list
        ForgetSpaces();
    }

    // A collider on a new object of `space` (the test space by default).
    Collider* AddBox(const Transform2D& world, const std::vector<std::string>& tags = {},
                     ZGameObject* space = nullptr)
    {
        auto owner = std::make_unique<ZGameObject>();
        owner->mSpace = space != nullptr ? space : &mSpace;
        owner->mTags = tags;
        auto* collider = static_cast<Collider*>(owner->AddComponent(std::make_unique<Collider>()));
        collider->mWorld = world;
        mOwners.push_back(std::move(owner));
        return collider;
    }

    Collider* Cast(Vec2 origin, Vec2 direction, RaycastHit* hit = nullptr,
                   const char* ignoreTag = nullptr)
    {
        return Raycast(origin, direction, &mSpace, ignoreTag, hit);
    }

    // A dead space's address may come back in a later test: start each test
    // without lists under these keys.
    void ForgetSpaces()
    {
        auto& lists = PhysicsSystem::GetInstance()->mColliders;
        lists.erase(&mSpace);
        lists.erase(&mOtherSpace);
    }

    ZGameObject mSpace;
    ZGameObject mOtherSpace;
    std::vector<std::unique_ptr<ZGameObject>> mOwners;
};

// --- Raycast ------------------------------------------------------------------

TEST_F(RaycastTest, HitsTheNearEdgeOfABoxAhead)
{
    Collider* box = AddBox(Box(5.0f, 0.0f, 2.0f, 2.0f));

    RaycastHit hit;
    EXPECT_EQ(Cast({0.0f, 0.0f}, {1.0f, 0.0f}, &hit), box);
    ExpectEdge(hit, {4.0f, 1.0f}, {4.0f, -1.0f}, {-1.0f, 0.0f}, -4.0f);

    // The record is optional, and the direction need not be a unit vector.
    EXPECT_EQ(Cast({0.0f, 0.0f}, {0.25f, 0.0f}), box);
}

TEST_F(RaycastTest, NearestColliderWinsWhateverTheListOrder)
{
    AddBox(Box(20.0f, 0.0f, 2.0f, 2.0f));
    Collider* near = AddBox(Box(5.0f, 0.0f, 2.0f, 2.0f));
    AddBox(Box(10.0f, 0.0f, 4.0f, 4.0f));

    RaycastHit hit;
    EXPECT_EQ(Cast({0.0f, 0.0f}, {1.0f, 0.0f}, &hit), near);
    ExpectEdge(hit, {4.0f, 1.0f}, {4.0f, -1.0f}, {-1.0f, 0.0f}, -4.0f);

    // Looking back from beyond them all finds the last one first.
    Collider* far = mOwners[0]->GetComponent<Collider>();
    EXPECT_EQ(Cast({30.0f, 0.0f}, {-1.0f, 0.0f}, &hit), far);
    ExpectEdge(hit, {21.0f, -1.0f}, {21.0f, 1.0f}, {1.0f, 0.0f}, 21.0f);
}

TEST_F(RaycastTest, EqualDistancesKeepTheEarlierColliderAndEdge)
{
    Collider* first = AddBox(Box(5.0f, 0.0f, 2.0f, 2.0f));
    AddBox(Box(5.0f, 0.0f, 2.0f, 2.0f));
    EXPECT_EQ(Cast({0.0f, 0.0f}, {1.0f, 0.0f}), first);

    // A box of no width has its left and right edges on one line: the ray
    // meets both at the same t and the first (left, normal (-1, 0)) stays.
    mOwners.clear();
    AddBox(Box(4.0f, 0.0f, 0.0f, 2.0f));
    RaycastHit hit;
    ASSERT_NE(Cast({0.0f, 0.0f}, {1.0f, 0.0f}, &hit), nullptr);
    ExpectEdge(hit, {4.0f, 1.0f}, {4.0f, -1.0f}, {-1.0f, 0.0f}, -4.0f);
}

TEST_F(RaycastTest, BoxesBehindOrBesideTheRayAreMissed)
{
    AddBox(Box(-5.0f, 0.0f, 2.0f, 2.0f)); // behind
    AddBox(Box(5.0f, 3.0f, 2.0f, 2.0f));  // above the ray's line
    AddBox(Box(5.0f, -2.0f, 2.0f, 2.0f)); // its top edge just below it

    RaycastHit hit = Untouched();
    EXPECT_EQ(Cast({0.0f, 0.0f}, {1.0f, 0.0f}, &hit), nullptr);
    ExpectUntouched(hit);
}

TEST_F(RaycastTest, RayAlongAnEdgeMeetsTheBoxAtItsCorner)
{
    // The top edge lies on the ray's line: it is parallel and never the hit
    // edge; the ray touches the box at the top end of its left edge.
    Collider* box = AddBox(Box(5.0f, -1.0f, 2.0f, 2.0f));

    RaycastHit hit;
    EXPECT_EQ(Cast({0.0f, 0.0f}, {1.0f, 0.0f}, &hit), box);
    ExpectEdge(hit, {4.0f, 0.0f}, {4.0f, -2.0f}, {-1.0f, 0.0f}, -4.0f);
}

TEST_F(RaycastTest, RayFromInsideABoxHitsTheEdgeItLeavesThrough)
{
    Collider* box = AddBox(Box(5.0f, 0.0f, 2.0f, 2.0f));

    RaycastHit hit;
    EXPECT_EQ(Cast({5.0f, 0.0f}, {1.0f, 0.0f}, &hit), box);
    ExpectEdge(hit, {6.0f, -1.0f}, {6.0f, 1.0f}, {1.0f, 0.0f}, 6.0f);

    EXPECT_EQ(Cast({5.5f, 0.5f}, {0.0f, 1.0f}, &hit), box);
    ExpectEdge(hit, {6.0f, 1.0f}, {4.0f, 1.0f}, {0.0f, 1.0f}, 1.0f);

    // From inside, the box's far edge is nearer than another box beyond it.
    AddBox(Box(7.5f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(Cast({5.0f, 0.0f}, {1.0f, 0.0f}), box);
}

TEST_F(RaycastTest, RotatedBoxIsHitOnItsTurnedEdge)
{
    // A 2 x 2 box turned by 45 degrees: a diamond with its left corner at
    // x = 5 - sqrt 2 and its top corner at y = sqrt 2.
    Collider* diamond = AddBox({5.0f, 0.0f, 2.0f, 2.0f, kQuarterTurn});
    const float r = std::sqrt(2.0f);
    const float h = std::sqrt(0.5f);

    RaycastHit hit;
    EXPECT_EQ(Cast({0.0f, 0.2f}, {1.0f, 0.0f}, &hit), diamond);
    ExpectEdge(hit, {5.0f, r}, {5.0f - r, 0.0f}, {-h, h}, (5.0f - r) * -h);
    EXPECT_NEAR(SignedDistanceToLine({5.0f - r + 0.2f, 0.2f}, hit), 0.0f, 1e-5f);

    // Below the centre line the lower-left edge is met instead.
    EXPECT_EQ(Cast({0.0f, -0.2f}, {1.0f, 0.0f}, &hit), diamond);
    ExpectEdge(hit, {5.0f - r, 0.0f}, {5.0f, -r}, {-h, -h}, (5.0f - r) * -h);
}

TEST_F(RaycastTest, EveryShapeIsTestedAsItsBox)
{
    Collider* round = AddBox(Box(5.0f, 0.0f, 2.0f, 2.0f));
    round->mShape = Circle;

    // y = 0.9 passes the circle of radius 1 at x = 5 - sqrt(0.19), the box
    // edge at x = 4.
    RaycastHit hit;
    EXPECT_EQ(Cast({0.0f, 0.9f}, {1.0f, 0.0f}, &hit), round);
    ExpectEdge(hit, {4.0f, 1.0f}, {4.0f, -1.0f}, {-1.0f, 0.0f}, -4.0f);
    // x + y = 3.4 passes the circle at a distance of 1.13 but cuts the box's
    // lower-left corner.
    EXPECT_EQ(Cast({2.0f, 1.4f}, {1.0f, -1.0f}, &hit), round);
    ExpectEdge(hit, {4.0f, 1.0f}, {4.0f, -1.0f}, {-1.0f, 0.0f}, -4.0f);
}

struct RaycastIgnoreCase
{
    const char* name;
    std::vector<std::string> tags; // on the front box's owner
    const char* ignoreTag;
    bool frontHit;
};

static void PrintTo(const RaycastIgnoreCase& c, std::ostream* out)
{
    *out << c.name;
}

class RaycastIgnoreTest : public RaycastTest,
                          public ::testing::WithParamInterface<RaycastIgnoreCase>
{
};

TEST_P(RaycastIgnoreTest, SkippedOwnersLetTheRayThrough)
{
    const RaycastIgnoreCase& c = GetParam();
    Collider* front = AddBox(Box(5.0f, 0.0f, 2.0f, 2.0f), c.tags);
    Collider* back = AddBox(Box(10.0f, 0.0f, 2.0f, 2.0f));

    RaycastHit hit;
    EXPECT_EQ(Cast({0.0f, 0.0f}, {1.0f, 0.0f}, &hit, c.ignoreTag), c.frontHit ? front : back);
    const float x = c.frontHit ? 4.0f : 9.0f;
    ExpectEdge(hit, {x, 1.0f}, {x, -1.0f}, {-1.0f, 0.0f}, -x);
}

INSTANTIATE_TEST_SUITE_P(
    Tags, RaycastIgnoreTest,
    ::testing::Values(
        RaycastIgnoreCase{"Untagged", {}, nullptr, true},
        RaycastIgnoreCase{"IgnoreByRaycastWithoutTag", {"IgnoreByRaycast"}, nullptr, false},
        RaycastIgnoreCase{
            "IgnoreByRaycastWithOtherTag", {"Light", "IgnoreByRaycast"}, "Player", false},
        RaycastIgnoreCase{"GivenTag", {"Player"}, "Player", false},
        RaycastIgnoreCase{"GivenTagAbsent", {"Player"}, nullptr, true},
        RaycastIgnoreCase{"OtherTagGiven", {"Floor"}, "Player", true},
        RaycastIgnoreCase{"TagsMatchExactly", {"player"}, "Player", true}),
    [](const ::testing::TestParamInfo<RaycastIgnoreCase>& param) { return param.param.name; });

TEST_F(RaycastTest, OnlyTheGivenSpaceIsSearched)
{
    AddBox(Box(5.0f, 0.0f, 2.0f, 2.0f), {}, &mOtherSpace);
    EXPECT_EQ(Cast({0.0f, 0.0f}, {1.0f, 0.0f}), nullptr);

    // A space that never registered a collider has no list at all.
    ZGameObject empty;
    RaycastHit hit = Untouched();
    EXPECT_EQ(Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, &empty, nullptr, &hit), nullptr);
    ExpectUntouched(hit);
    EXPECT_EQ(PhysicsSystem::GetInstance()->mColliders.count(&empty), 0u);

    Collider* own = AddBox(Box(8.0f, 0.0f, 2.0f, 2.0f));
    EXPECT_EQ(Cast({0.0f, 0.0f}, {1.0f, 0.0f}), own);
}

TEST_F(RaycastTest, ColliderTakenOffItsObjectIsNotHit)
{
    Collider* box = AddBox(Box(5.0f, 0.0f, 2.0f, 2.0f));
    // Taken off without a shutdown, so it is still listed but has no owner.
    std::unique_ptr<IComp> detached = mOwners[0]->RemoveComponent(box);
    ASSERT_EQ(box->mOwner, nullptr);

    EXPECT_EQ(Cast({0.0f, 0.0f}, {1.0f, 0.0f}), nullptr);
    detached->Shutdown();
}

TEST_F(RaycastTest, FindsAColliderRefreshedFromItsOwnersTransform)
{
    // No RigidBody: the collider never collides but rays still find it.
    Collider* box = AddBox(Transform2D{});
    Transform& world = mOwners[0]->mTransform->mWorld;
    world.positionX = 5.0f;
    world.scaleX = 1.0f;
    world.scaleY = 3.0f;
    box->mPositionOffset = {0.0f, 1.0f};
    box->mScaleOffset = {1.0f, 0.0f};
    box->Update();

    RaycastHit hit;
    EXPECT_EQ(Cast({0.0f, 2.0f}, {1.0f, 0.0f}, &hit), box);
    ExpectEdge(hit, {4.0f, 2.5f}, {4.0f, -0.5f}, {-1.0f, 0.0f}, -4.0f);
}

// --- RaySegmentIntersect ------------------------------------------------------

TEST(RaySegmentIntersect, ReturnsTheRayParameterOfTheHit)
{
    const RaycastHit wall = Segment({4.0f, 1.0f}, {4.0f, -1.0f});
    Vec2 point{-7.0f, -7.0f};
    EXPECT_FLOAT_EQ(RaySegmentIntersect({0.0f, 0.0f}, {1.0f, 0.0f}, wall, &point), 4.0f);
    ExpectVecNear(point, {4.0f, 0.0f});
    EXPECT_FLOAT_EQ(RaySegmentIntersect({0.0f, 0.0f}, {2.0f, 0.0f}, wall, &point), 2.0f);
    // Either end of the segment counts.
    EXPECT_FLOAT_EQ(RaySegmentIntersect({0.0f, 1.0f}, {1.0f, 0.0f}, wall, &point), 4.0f);
    EXPECT_FLOAT_EQ(RaySegmentIntersect({0.0f, -1.0f}, {1.0f, 0.0f}, wall, &point), 4.0f);
}

TEST(RaySegmentIntersect, WithoutAnOutPointTheWholeLineCounts)
{
    const RaycastHit high = Segment({4.0f, 3.0f}, {4.0f, 2.0f});
    EXPECT_FLOAT_EQ(RaySegmentIntersect({0.0f, 0.0f}, {1.0f, 0.0f}, high, nullptr), 4.0f);

    Vec2 point{-7.0f, -7.0f};
    EXPECT_TRUE(std::isnan(RaySegmentIntersect({0.0f, 0.0f}, {1.0f, 0.0f}, high, &point)));
    ExpectVecNear(point, {-7.0f, -7.0f}, 0.0f); // a miss stores nothing
}

struct RayMissCase
{
    const char* name;
    Vec2 origin;
    Vec2 direction;
};

static void PrintTo(const RayMissCase& c, std::ostream* out)
{
    *out << c.name;
}

class RaySegmentNoHitTest : public ::testing::TestWithParam<RayMissCase>
{
};

// The segment runs from (4, 1) to (4, -1).
TEST_P(RaySegmentNoHitTest, IsNaNWithOrWithoutAnOutPoint)
{
    const RayMissCase& c = GetParam();
    const RaycastHit wall = Segment({4.0f, 1.0f}, {4.0f, -1.0f});
    Vec2 point;
    EXPECT_TRUE(std::isnan(RaySegmentIntersect(c.origin, c.direction, wall, nullptr)));
    EXPECT_TRUE(std::isnan(RaySegmentIntersect(c.origin, c.direction, wall, &point)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RaySegmentNoHitTest,
    ::testing::Values(RayMissCase{"Behind", {0.0f, 0.0f}, {-1.0f, 0.0f}},
                      RayMissCase{"BeyondTheLine", {5.0f, 0.0f}, {1.0f, 0.0f}},
                      RayMissCase{"StartingOnTheLine", {4.0f, 0.0f}, {1.0f, 0.0f}},
                      RayMissCase{"ParallelOnTheLine", {4.0f, 5.0f}, {0.0f, -1.0f}},
                      // The line is never reached: not a hit at infinity.
                      RayMissCase{"ZeroDirectionLeft", {0.0f, 0.0f}, {0.0f, 0.0f}},
                      RayMissCase{"ZeroDirectionRight", {6.0f, 0.0f}, {0.0f, 0.0f}},
                      RayMissCase{"NaNDirection", {0.0f, 0.0f}, {NAN, 0.0f}}),
    [](const ::testing::TestParamInfo<RayMissCase>& param) { return param.param.name; });

TEST(RaySegmentIntersect, ParallelRayBesideTheSegmentDoesNotHitIt)
{
    const RaycastHit floor = Segment({4.0f, -1.0f}, {6.0f, -1.0f});
    Vec2 point;
    for (const float y : {-2.0f, -1.5f, -1.0f, 0.0f, 3.0f})
    {
        for (const float dx : {1.0f, -1.0f})
            EXPECT_TRUE(std::isnan(RaySegmentIntersect({5.0f, y}, {dx, 0.0f}, floor, &point)))
                << "y " << y << " dx " << dx;
    }
}

TEST(RaySegmentIntersect, ZeroLengthSegmentIsNeverHit)
{
    const RaycastHit dot = Segment({4.0f, 0.0f}, {4.0f, 0.0f});
    Vec2 point;
    EXPECT_TRUE(std::isnan(RaySegmentIntersect({0.0f, 0.0f}, {1.0f, 0.0f}, dot, &point)));
    EXPECT_TRUE(std::isnan(RaySegmentIntersect({0.0f, 0.0f}, {1.0f, 0.0f}, dot, nullptr)));
}

// --- SignedDistanceToLine -----------------------------------------------------

struct LineDistanceCase
{
    const char* name;
    Vec2 point;
    Vec2 start;
    Vec2 end;
    float distance;
};

static void PrintTo(const LineDistanceCase& c, std::ostream* out)
{
    *out << c.name;
}

class SignedDistanceTest : public ::testing::TestWithParam<LineDistanceCase>
{
};

TEST_P(SignedDistanceTest, MeasuresFromTheInfiniteLine)
{
    const LineDistanceCase& c = GetParam();
    EXPECT_NEAR(SignedDistanceToLine(c.point, Segment(c.start, c.end)), c.distance, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SignedDistanceTest,
    ::testing::Values(
        LineDistanceCase{"Above", {0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, -1.0f},
        LineDistanceCase{"Below", {0.0f, -1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, 1.0f},
        LineDistanceCase{"OnTheLine", {5.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, 0.0f},
        LineDistanceCase{"BeyondTheEnds", {-10.0f, -2.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, 2.0f},
        LineDistanceCase{"ReversedSegment", {0.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, 1.0f},
        LineDistanceCase{"LongSegment", {3.0f, 7.0f}, {0.0f, 0.0f}, {0.0f, 2.0f}, 3.0f},
        LineDistanceCase{"Diagonal", {0.0f, 2.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, -1.4142135f},
        LineDistanceCase{"OffTheOrigin", {12.0f, 5.0f}, {10.0f, 3.0f}, {10.0f, 8.0f}, 2.0f},
        // A segment this short must not underflow to a zero length.
        LineDistanceCase{"VeryShortSegment", {0.0f, 1.0f}, {0.0f, 0.0f}, {1e-30f, 0.0f}, -1.0f},
        LineDistanceCase{"ZeroLength", {3.0f, 4.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, 0.0f}),
    [](const ::testing::TestParamInfo<LineDistanceCase>& param) { return param.param.name; });

TEST(SignedDistanceToLine, ZeroLengthSegmentGivesZeroForAnyPoint)
{
    // Without a line there is nothing to divide by: no infinity, no NaN.
    const RaycastHit dot = Segment({1.0f, 1.0f}, {1.0f, 1.0f});
    EXPECT_EQ(SignedDistanceToLine({kInfinity, 0.0f}, dot), 0.0f);
    EXPECT_EQ(SignedDistanceToLine({1.0f, 1.0f}, dot), 0.0f);
}
