#include "physics/CollisionSystem.h"

#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr float kQuarterPi = 0.78539819f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kTolerance = 1e-5f;

std::string Show(Vec2 v)
{
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")";
}

void ExpectNear(Vec2 actual, Vec2 expected, const std::string& what = "")
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what << " " << Show(actual);
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what << " " << Show(actual);
}

// Counts the pair tests the solver runs; never a hit.
int gPairTestCalls = 0;
bool CountingPairTest(const Collider& /*first*/, const Collider& /*second*/, Contact* /*contact*/)
{
    ++gPairTestCalls;
    return false;
}

// One object of the test world with its body and collider (null when it has
// none).
struct Body
{
    ZGameObject* object = nullptr;
    RigidBody* body = nullptr;
    Collider* collider = nullptr;

    Vec2 Position() const
    {
        return {object->mTransform->mLocal.positionX, object->mTransform->mLocal.positionY};
    }
    Vec2 Velocity() const { return body->mVelocity; }
};

struct BodySpec
{
    Vec2 position{0.0f, 0.0f};
    Vec2 scale{1.0f, 1.0f};
    bool dynamic = true;
    int shape = Square;
    float rotation = 0.0f;
    Vec2 velocity{0.0f, 0.0f};
    bool hasCollider = true;
};

// A world of plain objects in one space and a solver of its own (the bodies
// also join the process-wide systems through their Initialize, and leave
// them when the objects go).
class CollisionSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSpace.mSpace = &mSpace;
        mOtherSpace.mSpace = &mOtherSpace;
        mSystem.SetupSolver();
        gPairTestCalls = 0;
    }

    // A body in `space` (default: mSpace), registered with mSystem.
    Body Make(const BodySpec& spec, ZGameObject* space = nullptr)
    {
        Body made = MakeUnregistered(spec, space);
        mSystem.AddRigidBody(made.body, spec.dynamic);
        return made;
    }

    Body MakeUnregistered(const BodySpec& spec, ZGameObject* space = nullptr)
    {
        auto& object = mObjects.emplace_back(std::make_unique<ZGameObject>());
        object->mSpace = space != nullptr ? space : &mSpace;
        object->mTransform->mLocal.positionX = spec.position.x;
        object->mTransform->mLocal.positionY = spec.position.y;
        object->mTransform->mLocal.scaleX = spec.scale.x;
        object->mTransform->mLocal.scaleY = spec.scale.y;
        object->mTransform->mLocal.rotation = spec.rotation;

        Body made;
        made.object = object.get();
        if (spec.hasCollider)
        {
            auto collider = std::make_unique<Collider>();
            collider->mShape = spec.shape;
            made.collider = static_cast<Collider*>(object->AddComponent(std::move(collider)));
        }
        auto body = std::make_unique<RigidBody>();
        body->mDynamic = spec.dynamic;
        made.body = static_cast<RigidBody*>(object->AddComponent(std::move(body)));
        made.body->mGravity = {0.0f, 0.0f};
        made.body->mVelocity = spec.velocity;
        return made;
    }

    void InstallCountingTests()
    {
        for (std::size_t i = 1; i < mSystem.mPairTests.size(); ++i)
            mSystem.mPairTests[i] = &CountingPairTest;
    }

    const std::vector<RigidBody*>& List(const ZGameObject& space, std::size_t kind)
    {
        return mSystem.mBodyLists[&space][kind];
    }

    CollisionSystem mSystem;
    ZGameObject mSpace;
    ZGameObject mOtherSpace;
    std::vector<std::unique_ptr<ZGameObject>> mObjects; // go before the spaces
};

// A 10 x 1 static floor whose top lies at y = 0.
BodySpec Floor()
{
    return {{0.0f, -0.5f}, {10.0f, 1.0f}, false};
}
} // namespace

// --- the table ----------------------------------------------------------------

TEST_F(CollisionSystemTest, NothingIsResolvedBeforeSetupSolver)
{
    CollisionSystem fresh;
    EXPECT_EQ(fresh.mIterations, 0u);
    for (CollisionSystem::PairTest test : fresh.mPairTests)
        EXPECT_EQ(test, nullptr);

    Body a = Make({{0.0f, 0.0f}});
    Body b = Make({{0.9f, 0.0f}});
    fresh.AddRigidBody(a.body, true);
    fresh.AddRigidBody(b.body, true);
    fresh.Update();
    ExpectNear(a.Position(), {0.0f, 0.0f});
    ExpectNear(b.Position(), {0.9f, 0.0f});

    EXPECT_EQ(mSystem.mIterations, 5u);
}

TEST_F(CollisionSystemTest, PairTestsAreChosenByBothShapes)
{
    struct Case
    {
        int first;
        int second;
        CollisionSystem::PairTest test;
    };
    const std::vector<Case> cases = {
        {Square, Square, &AabbVsAabb},
        {Circle, Circle, &CircleVsCircle},
        {Square, Circle, &CircleVsAabb},
        {Circle, Square, &CircleVsAabb},
        {OrientedSquare, OrientedSquare, &ObbVsObb},
        {Square, OrientedSquare, &ObbVsObb},
        {OrientedSquare, Square, &ObbVsObb},
        {Circle, OrientedSquare, &CircleVsObb},
        {OrientedSquare, Circle, &CircleVsObb},
    };
    Body first = MakeUnregistered({});
    Body second = MakeUnregistered({});
    for (const Case& c : cases)
    {
        first.collider->mShape = c.first;
        second.collider->mShape = c.second;
        EXPECT_EQ(mSystem.PairTestFor(*first.collider, *second.collider), c.test)
            << c.first << " | " << c.second;
    }
}

TEST_F(CollisionSystemTest, UnknownShapesAreNeverTested)
{
    // Files may hold any number: a shape that is not exactly one of 1, 2 and 4
    // gets no test, also where the OR would land inside the table (3 | 1 = 3,
    // 3 | 2 = 3, 0 | 1 = 1, 5 | 1 = 5) or outside it (negative, above 6).
    const std::vector<int> unknown = {0, 3, 5, 6, 7, 8, -1, -4, INT_MIN, INT_MAX};
    for (int shape : unknown)
    {
        Body box = Make({{0.0f, 0.2f}, {1.0f, 1.0f}, true, shape, 0.0f, {0.0f, -5.0f}});
        Body floor = Make(Floor());
        for (int known : {Square, Circle, OrientedSquare})
        {
            floor.collider->mShape = known;
            EXPECT_EQ(mSystem.PairTestFor(*box.collider, *floor.collider), nullptr) << shape;
            EXPECT_EQ(mSystem.PairTestFor(*floor.collider, *box.collider), nullptr) << shape;
            mSystem.Update();
            ExpectNear(box.Position(), {0.0f, 0.2f}, "shape " + std::to_string(shape));
            ExpectNear(box.Velocity(), {0.0f, -5.0f}, "shape " + std::to_string(shape));
        }
        mSystem.RemoveRigidBody(box.body);
        mSystem.RemoveRigidBody(floor.body);
    }
}

// --- geometry of the pair tests ------------------------------------------------

TEST_F(CollisionSystemTest, AabbVsAabbUsesTheLocalBlockAndEveryOffset)
{
    Body a = MakeUnregistered({{0.0f, 0.0f}});
    Body b = MakeUnregistered({{1.05f, 0.0f}});
    // The world blocks are not read.
    a.collider->mWorld = {1.05f, 0.0f, 1.0f, 1.0f, 0.0f};
    EXPECT_FALSE(AabbVsAabb(*a.collider, *b.collider, nullptr));

    a.collider->mScaleOffset = {0.2f, 0.0f}; // 1.2 wide: reaches 0.6
    Contact contact;
    ASSERT_TRUE(AabbVsAabb(*a.collider, *b.collider, &contact));
    ExpectNear(contact.normal, {1.0f, 0.0f});
    EXPECT_NEAR(contact.penetration, 0.05f, kTolerance);

    a.collider->mPositionOffset = {-0.1f, 0.0f};
    EXPECT_FALSE(AabbVsAabb(*a.collider, *b.collider, nullptr));
    b.collider->mPositionOffset = {-0.2f, 0.0f};
    ASSERT_TRUE(AabbVsAabb(*a.collider, *b.collider, &contact));
    EXPECT_NEAR(contact.penetration, 0.15f, kTolerance);
}

TEST_F(CollisionSystemTest, CircleVsCircle)
{
    struct Case
    {
        const char* name;
        Vec2 centreB;
        Vec2 offsetB;
        bool hit;
        Vec2 normal;
        float penetration;
        Vec2 point;
    };
    // A: radius 1 (the full scale x) at the origin; B: radius 0.5.
    const std::vector<Case> cases = {
        {"B to the right", {1.0f, 0.0f}, {}, true, {1, 0}, 0.5f, {1, 0}},
        {"B below", {0.0f, -1.2f}, {}, true, {0, -1}, 0.3f, {0, -1}},
        {"offset of B counts", {3.0f, 0.0f}, {-2.0f, 0.0f}, true, {1, 0}, 0.5f, {1, 0}},
        {"touching is no hit", {1.5f, 0.0f}, {}, false, {}, 0.0f, {}},
        // Same centre: no direction between them; they part along +y.
        {"same centre", {0.0f, 0.0f}, {}, true, {0, 1}, 1.5f, {0, 1}},
        {"same centre by offset", {1.0f, 1.0f}, {-1.0f, -1.0f}, true, {0, 1}, 1.5f, {0, 1}},
    };
    for (const Case& c : cases)
    {
        Body a = MakeUnregistered({{0.0f, 0.0f}, {1.0f, 7.0f}, true, Circle});
        Body b = MakeUnregistered({c.centreB, {0.5f, 0.1f}, true, Circle});
        b.collider->mPositionOffset = c.offsetB;
        b.collider->mScaleOffset = {5.0f, 5.0f}; // not part of a radius
        Contact contact;
        ASSERT_EQ(CircleVsCircle(*a.collider, *b.collider, &contact), c.hit) << c.name;
        EXPECT_EQ(CircleVsCircle(*a.collider, *b.collider, nullptr), c.hit) << c.name;
        if (!c.hit)
            continue;
        ExpectNear(contact.normal, c.normal, std::string(c.name) + " normal");
        EXPECT_NEAR(contact.penetration, c.penetration, kTolerance) << c.name;
        ExpectNear(contact.point, c.point, std::string(c.name) + " point");
    }
}

TEST_F(CollisionSystemTest, CircleVsAabbPointsFromTheFirstColliderAndIgnoresOffsets)
{
    struct Case
    {
        const char* name;
        Vec2 circle;
        Vec2 normalFromBox;
        float penetration;
        Vec2 point;
    };
    // Box: 2 x 2 at the origin; circle: radius 1 (its full scale x).
    const std::vector<Case> cases = {
        {"outside to the right", {1.5f, 0.0f}, {1, 0}, 0.5f, {1, 0}},
        {"outside above", {0.3f, 1.75f}, {0, 1}, 0.25f, {0.3f, 1}},
        {"centre inside", {0.5f, 0.2f}, {1, 0}, 0.5f + 1.0f, {0.5f, 0.2f}},
    };
    for (const Case& c : cases)
    {
        Body box = MakeUnregistered({{0.0f, 0.0f}, {2.0f, 2.0f}, true, Square});
        Body circle = MakeUnregistered({c.circle, {1.0f, 3.0f}, true, Circle});
        // This test reads neither collider's offsets.
        box.collider->mPositionOffset = {9.0f, 9.0f};
        box.collider->mScaleOffset = {9.0f, 9.0f};
        circle.collider->mPositionOffset = {-9.0f, 9.0f};

        Contact boxFirst;
        ASSERT_TRUE(CircleVsAabb(*box.collider, *circle.collider, &boxFirst)) << c.name;
        ExpectNear(boxFirst.normal, c.normalFromBox, std::string(c.name) + " box first");
        EXPECT_NEAR(boxFirst.penetration, c.penetration, kTolerance) << c.name;
        ExpectNear(boxFirst.point, c.point, std::string(c.name) + " point");

        Contact circleFirst;
        ASSERT_TRUE(CircleVsAabb(*circle.collider, *box.collider, &circleFirst)) << c.name;
        ExpectNear(circleFirst.normal, {-c.normalFromBox.x, -c.normalFromBox.y},
                   std::string(c.name) + " circle first");
        EXPECT_NEAR(circleFirst.penetration, c.penetration, kTolerance) << c.name;
    }

    Body box = MakeUnregistered({{0.0f, 0.0f}, {2.0f, 2.0f}, true, Square});
    Body far = MakeUnregistered({{2.0f, 0.0f}, {1.0f, 1.0f}, true, Circle});
    EXPECT_FALSE(CircleVsAabb(*box.collider, *far.collider, nullptr));
    EXPECT_FALSE(CircleVsAabb(*far.collider, *box.collider, nullptr));
}

TEST_F(CollisionSystemTest, ObbVsObbTurnsByLocalRotationPlusOffset)
{
    Body a = MakeUnregistered({{0.0f, 0.0f}, {1.0f, 1.0f}, true, OrientedSquare});
    Body b = MakeUnregistered({{1.2f, 0.0f}, {1.0f, 1.0f}, true, OrientedSquare, 0.5f});
    b.collider->mRotationOffset = kQuarterPi - 0.5f;
    Contact contact;
    ASSERT_TRUE(ObbVsObb(*a.collider, *b.collider, &contact));
    ExpectNear(contact.normal, {1.0f, 0.0f});
    EXPECT_NEAR(contact.penetration, 0.5f + 0.70710678f - 1.2f, kTolerance);

    // Unturned, the two boxes would not meet.
    b.collider->mRotationOffset = -0.5f;
    EXPECT_FALSE(ObbVsObb(*a.collider, *b.collider, nullptr));

    // A Square against an oriented box is taken as oriented too: a turned
    // Square owner counts with its rotation.
    Body square = MakeUnregistered({{0.0f, 0.0f}, {1.0f, 1.0f}, true, Square, kQuarterPi});
    Body other = MakeUnregistered({{1.2f, 0.0f}, {1.0f, 1.0f}, true, OrientedSquare});
    ASSERT_EQ(mSystem.PairTestFor(*square.collider, *other.collider), &ObbVsObb);
    ASSERT_TRUE(ObbVsObb(*square.collider, *other.collider, &contact));
    ExpectNear(contact.normal, {1.0f, 0.0f});
    EXPECT_FALSE(AabbVsAabb(*square.collider, *other.collider, nullptr));
}

TEST_F(CollisionSystemTest, CircleVsObbWorksInTheBoxFrame)
{
    // A 4 x 1 box turned a quarter turn stands 1 wide and 4 tall; a circle of
    // radius 0.5 at (0.8, 1.5) touches its right side, which it would not
    // if the box were unturned (its centre would be inside).
    Body box = MakeUnregistered({{-1.0f, 0.0f}, {3.0f, 1.0f}, true, OrientedSquare, kHalfPi});
    box.collider->mPositionOffset = {1.0f, 0.0f};
    box.collider->mScaleOffset = {1.0f, 0.0f};
    Body circle = MakeUnregistered({{0.8f, 1.5f}, {0.5f, 0.5f}, true, Circle});
    circle.collider->mPositionOffset = {9.0f, 9.0f}; // not read by this test

    Contact boxFirst;
    boxFirst.point = {77.0f, 77.0f};
    ASSERT_TRUE(CircleVsObb(*box.collider, *circle.collider, &boxFirst));
    ExpectNear(boxFirst.normal, {1.0f, 0.0f}, "normal");
    EXPECT_NEAR(boxFirst.penetration, 0.2f, kTolerance);
    ExpectNear(boxFirst.point, {0.5f, 1.5f}, "point");

    Contact circleFirst;
    ASSERT_TRUE(CircleVsObb(*circle.collider, *box.collider, &circleFirst));
    ExpectNear(circleFirst.normal, {-1.0f, 0.0f}, "normal, circle first");
    EXPECT_NEAR(circleFirst.penetration, 0.2f, kTolerance);
    ExpectNear(circleFirst.point, {0.5f, 1.5f}, "point, circle first");

    circle.object->mTransform->mLocal.positionX = 1.0f; // touching only
    EXPECT_FALSE(CircleVsObb(*box.collider, *circle.collider, nullptr));
}

// --- the solver ----------------------------------------------------------------

TEST_F(CollisionSystemTest, TwoDynamicBoxesShareThePush)
{
    Body b = Make({{0.0f, 0.0f}});
    Body a = Make({{0.9f, 0.0f}});
    mSystem.Update();
    ExpectNear(b.Position(), {-0.05f, 0.0f}, "first body");
    ExpectNear(a.Position(), {0.95f, 0.0f}, "second body");
    EXPECT_NEAR(a.Position().x - b.Position().x, 1.0f, kTolerance);
    ExpectNear(b.Velocity(), {0.0f, 0.0f});
    ExpectNear(a.Velocity(), {0.0f, 0.0f});
    // The bodies' position copies follow each push.
    ExpectNear(b.body->mPosition, b.Position(), "copy");
    ExpectNear(a.body->mPosition, a.Position(), "copy");
}

TEST_F(CollisionSystemTest, PassesAfterTheFirstChangeNothingOnceApart)
{
    Body b = Make({{0.0f, 0.0f}});
    Body a = Make({{0.9f, 0.0f}});
    CollisionSystem onePass;
    onePass.SetupSolver();
    onePass.mIterations = 1;
    Body b1 = MakeUnregistered({{0.0f, 0.0f}}, &mOtherSpace);
    Body a1 = MakeUnregistered({{0.9f, 0.0f}}, &mOtherSpace);
    onePass.AddRigidBody(b1.body, true);
    onePass.AddRigidBody(a1.body, true);

    mSystem.Update();
    onePass.Update();
    ExpectNear(b.Position(), b1.Position(), "first body");
    ExpectNear(a.Position(), a1.Position(), "second body");
}

TEST_F(CollisionSystemTest, ApproachingDynamicBoxesLoseTheirClosingSpeed)
{
    Body b = Make({{0.0f, 0.0f}, {1, 1}, true, Square, 0.0f, {2.0f, 1.0f}});
    Body a = Make({{0.9f, 0.0f}, {1, 1}, true, Square, 0.0f, {-2.0f, 0.0f}});
    mSystem.Update();
    // Along the normal (1, 0) both end at the shared speed 0; across it the
    // velocities stay.
    ExpectNear(b.Velocity(), {0.0f, 1.0f}, "first body");
    ExpectNear(a.Velocity(), {0.0f, 0.0f}, "second body");

    Body c = Make({{0.0f, 5.0f}, {1, 1}, true, Square, 0.0f, {-1.0f, 0.0f}}, &mOtherSpace);
    Body d = Make({{0.9f, 5.0f}, {1, 1}, true, Square, 0.0f, {1.0f, 0.0f}}, &mOtherSpace);
    mSystem.Update();
    // Already parting: pushed apart, velocities kept.
    ExpectNear(c.Velocity(), {-1.0f, 0.0f}, "parting first body");
    ExpectNear(d.Velocity(), {1.0f, 0.0f}, "parting second body");
    EXPECT_NEAR(d.Position().x - c.Position().x, 1.0f, kTolerance);
}

TEST_F(CollisionSystemTest, FallingBoxStopsOnAStaticFloor)
{
    Body floor = Make(Floor());
    Body box = Make({{0.0f, 0.4f}, {1, 1}, true, Square, 0.0f, {2.0f, -5.0f}});
    mSystem.Update();
    ExpectNear(box.Position(), {0.0f, 0.5f}, "box");
    // Only the velocity into the floor goes.
    ExpectNear(box.Velocity(), {2.0f, 0.0f}, "box velocity");
    ExpectNear(floor.Position(), {0.0f, -0.5f}, "floor");
}

TEST_F(CollisionSystemTest, CircleFallingOnAFloorIsPushedUp)
{
    Make(Floor());
    // Radius 0.5 (the full scale x), centre 0.3 above the floor.
    Body ball = Make({{1.0f, 0.3f}, {0.5f, 0.5f}, true, Circle, 0.0f, {0.0f, -5.0f}});
    mSystem.Update();
    ExpectNear(ball.Position(), {1.0f, 0.5f}, "ball");
    ExpectNear(ball.Velocity(), {0.0f, 0.0f}, "ball velocity");
}

TEST_F(CollisionSystemTest, BoxMovingAwayFromAStaticBodyKeepsItsVelocity)
{
    Make(Floor());
    Body box = Make({{0.0f, 0.4f}, {1, 1}, true, Square, 0.0f, {1.0f, 3.0f}});
    mSystem.Update();
    ExpectNear(box.Position(), {0.0f, 0.5f}, "box");
    ExpectNear(box.Velocity(), {1.0f, 3.0f}, "box velocity");
}

TEST_F(CollisionSystemTest, GhostsOnEitherSideChangeNothing)
{
    struct Case
    {
        const char* name;
        bool otherDynamic;
        bool ghostFirst;
    };
    const std::vector<Case> cases = {
        {"ghost dynamic body over a floor", false, true},
        {"dynamic body over a ghost floor", false, false},
        {"first of a dynamic pair a ghost", true, true},
        {"second of a dynamic pair a ghost", true, false},
    };
    for (const Case& c : cases)
    {
        CollisionSystem system;
        system.SetupSolver();
        Body first = MakeUnregistered({{0.0f, 0.4f}, {1, 1}, true, Square, 0.0f, {0.0f, -5.0f}});
        Body other = MakeUnregistered({{0.0f, -0.5f}, {10, 1}, c.otherDynamic});
        system.AddRigidBody(first.body, true);
        system.AddRigidBody(other.body, c.otherDynamic);
        (c.ghostFirst ? first : other).collider->mGhost = true;

        system.Update();
        ExpectNear(first.Position(), {0.0f, 0.4f}, c.name);
        ExpectNear(first.Velocity(), {0.0f, -5.0f}, c.name);
        ExpectNear(other.Position(), {0.0f, -0.5f}, c.name);
        ExpectNear(other.Velocity(), {0.0f, 0.0f}, c.name);
    }
}

TEST_F(CollisionSystemTest, EachRegistrationIsTestedOncePerPass)
{
    InstallCountingTests();
    Body box = Make({{0.0f, 0.4f}});
    Make(Floor());
    mSystem.Update();
    EXPECT_EQ(gPairTestCalls, 5); // one test per pass

    gPairTestCalls = 0;
    mSystem.AddRigidBody(box.body, true); // a second registration
    mSystem.Update();
    // Each entry meets the floor; the body is never tested against itself.
    EXPECT_EQ(gPairTestCalls, 2 * 5);

    gPairTestCalls = 0;
    Make({{3.0f, 0.4f}});
    mSystem.Update();
    // Pairs: box-other twice (box listed twice), each dynamic entry and the
    // floor three times.
    EXPECT_EQ(gPairTestCalls, (2 + 3) * 5);
}

TEST_F(CollisionSystemTest, ABodyRegisteredTwiceIsResolvedTwicePerPass)
{
    // A body that a script switched to static without re-registering stays
    // in the dynamic list and is not pushed: the other body takes half of the
    // remaining overlap at each test, so a second entry shows as more motion.
    Body once = Make({{0.0f, 0.0f}});
    Body wall = Make({{0.9f, 0.0f}});
    wall.body->mDynamic = false;
    Body twice = Make({{0.0f, 0.0f}}, &mOtherSpace);
    Body otherWall = Make({{0.9f, 0.0f}}, &mOtherSpace);
    otherWall.body->mDynamic = false;
    mSystem.AddRigidBody(twice.body, true);

    mSystem.Update();
    EXPECT_NEAR(once.Position().x, -0.1f * (1.0f - std::pow(0.5f, 5.0f)), kTolerance);
    EXPECT_NEAR(twice.Position().x, -0.1f * (1.0f - std::pow(0.5f, 10.0f)), kTolerance);
    ExpectNear(wall.Position(), {0.9f, 0.0f}, "wall");
}

TEST_F(CollisionSystemTest, NothingHappensWithoutAPartner)
{
    InstallCountingTests();
    Make({{0.0f, 0.0f}}); // one dynamic body and no static one
    mSystem.Update();
    EXPECT_EQ(gPairTestCalls, 0);

    // Two static bodies are never tested against each other.
    Make(Floor(), &mOtherSpace);
    Make(Floor(), &mOtherSpace);
    mSystem.Update();
    EXPECT_EQ(gPairTestCalls, 0);
}

TEST_F(CollisionSystemTest, BodiesWithoutAColliderAreSkipped)
{
    InstallCountingTests();
    Body bare = Make({.position = {0.0f, 0.4f}, .velocity = {0.0f, -5.0f}, .hasCollider = false});
    BodySpec bareFloor = Floor();
    bareFloor.hasCollider = false;
    Make(bareFloor);
    Make(Floor());
    Make({.position = {0.5f, 0.4f}, .hasCollider = false});
    mSystem.Update();
    EXPECT_EQ(gPairTestCalls, 0);
    ExpectNear(bare.Position(), {0.0f, 0.4f});
    ExpectNear(bare.Velocity(), {0.0f, -5.0f});
}

TEST_F(CollisionSystemTest, ABodyWhoseColliderWasTakenOffNoLongerCollides)
{
    Make(Floor());
    Body box = Make({{0.0f, 0.4f}});
    // As the inspector's remove button does: shut down, then take off.
    box.collider->Shutdown();
    std::unique_ptr<IComp> removed = box.object->RemoveComponent(box.collider);
    mSystem.Update();
    ExpectNear(box.Position(), {0.0f, 0.4f});
}

TEST_F(CollisionSystemTest, RestingStackOfThreeBoxesIsResolved)
{
    Body floor = Make(Floor());
    // Unit boxes sunk 0.05 into the floor and 0.1 into each other, all
    // falling at the speed of one step of gravity.
    std::vector<Body> stack;
    for (float y : {0.45f, 1.35f, 2.25f})
        stack.push_back(Make({{0.0f, y}, {1, 1}, true, Square, 0.0f, {0.0f, -0.165f}}));

    mSystem.Update();
    ExpectNear(floor.Position(), {0.0f, -0.5f}, "floor");
    // The bottom box ends each pass on the floor, stopped.
    ExpectNear(stack[0].Position(), {0.0f, 0.5f}, "bottom box");
    ExpectNear(stack[0].Velocity(), {0.0f, 0.0f}, "bottom box");
    // The pushes run in list order on the positions left before them: after
    // the first pass the middle box is 0.175 into the bottom one and the top
    // box rests on it; each later pass takes a quarter of what is left.
    const float sunk = 0.175f * std::pow(0.75f, 4.0f);
    EXPECT_NEAR(stack[1].Position().y, 1.5f - sunk, kTolerance);
    EXPECT_NEAR(stack[2].Position().y - stack[1].Position().y, 1.0f, kTolerance);
    // The upper boxes fall together, so neither approaches the other.
    ExpectNear(stack[1].Velocity(), {0.0f, -0.165f}, "middle box");
    ExpectNear(stack[2].Velocity(), {0.0f, -0.165f}, "top box");
}

// --- registration -----------------------------------------------------------------

TEST_F(CollisionSystemTest, BodiesJoinTheListsOfTheirOwnersSpace)
{
    Body dynamicBody = Make({});
    Body staticBody = Make(Floor());
    Body elsewhere = Make({}, &mOtherSpace);
    mSystem.AddRigidBody(dynamicBody.body, true);

    EXPECT_EQ(List(mSpace, CollisionSystem::kDynamic),
              (std::vector<RigidBody*>{dynamicBody.body, dynamicBody.body}));
    EXPECT_EQ(List(mSpace, CollisionSystem::kStatic), (std::vector<RigidBody*>{staticBody.body}));
    EXPECT_EQ(List(mOtherSpace, CollisionSystem::kDynamic),
              (std::vector<RigidBody*>{elsewhere.body}));

    // Bodies of different spaces never meet.
    elsewhere.object->mTransform->mLocal.positionY = 0.0f;
    dynamicBody.object->mTransform->mLocal.positionY = 0.0f;
    mSystem.Update();
    ExpectNear(elsewhere.Position(), {0.0f, 0.0f});
}

TEST_F(CollisionSystemTest, RemoveTakesEveryEntryEvenAfterTheOwnerMoved)
{
    Body body = Make({});
    Body keep = Make({});
    mSystem.AddRigidBody(body.body, true);
    mSystem.AddRigidBody(body.body, false);
    body.object->mSpace = &mOtherSpace; // moved since it registered

    mSystem.RemoveRigidBody(body.body);
    EXPECT_EQ(List(mSpace, CollisionSystem::kDynamic), (std::vector<RigidBody*>{keep.body}));
    EXPECT_TRUE(List(mSpace, CollisionSystem::kStatic).empty());

    mSystem.RemoveRigidBody(body.body); // not listed any more: harmless
    EXPECT_EQ(List(mSpace, CollisionSystem::kDynamic), (std::vector<RigidBody*>{keep.body}));
}

TEST_F(CollisionSystemTest, ClearEmptiesEverySpace)
{
    Make({});
    Make(Floor());
    Make({}, &mOtherSpace);
    mSystem.Clear();
    for (const auto& [space, lists] : mSystem.mBodyLists)
    {
        EXPECT_TRUE(lists[CollisionSystem::kDynamic].empty());
        EXPECT_TRUE(lists[CollisionSystem::kStatic].empty());
    }
}

TEST_F(CollisionSystemTest, AttachedBodiesJoinAndLeaveTheSharedSystem)
{
    CollisionSystem* shared = CollisionSystem::GetInstance();
    auto contains = [shared](const ZGameObject* space, std::size_t kind, const RigidBody* body)
    {
        const std::vector<RigidBody*>& list = shared->mBodyLists[space][kind];
        return std::find(list.begin(), list.end(), body) != list.end();
    };
    Body dynamicBody = MakeUnregistered({});
    Body staticBody = MakeUnregistered(Floor());
    EXPECT_TRUE(contains(&mSpace, CollisionSystem::kDynamic, dynamicBody.body));
    EXPECT_TRUE(contains(&mSpace, CollisionSystem::kStatic, staticBody.body));

    const RigidBody* gone = dynamicBody.body;
    dynamicBody.object->mSpace = &mOtherSpace;
    dynamicBody.object->RemoveAllComponents();
    EXPECT_FALSE(contains(&mSpace, CollisionSystem::kDynamic, gone));
}
