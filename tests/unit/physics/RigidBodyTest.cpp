/*
 * Checks how a RigidBody is stepped, saved, cloned and listed for physics, using a box inside a
 * space. A motion test sets the box's local transform and the clock's delta time, attaches a body,
 * calls Update and compares the numbers. In one step gravity and the scaled force change the
 * velocity, drag damps it, the damped velocity moves the local transform, and the body copies that
 * transform back. The clock is shared beyond a single test, so the fixture saves its delta time
 * and restores it afterwards.
 */
#include "physics/RigidBody.h"

#include "core/FrameRateController.h"
#include "core/Space.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "physics/PhysicsSystem.h"
#include "support/WorldFixture.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

using nlohmann::json;

namespace
{
// A body file with every key at its default.
json DefaultBodyJson()
{
    // Gravity and drag match what a RigidBody made in code starts with, but Dynamic is true here
    // while such a body starts static; a test that wants a still body has to override the key.
    return {{"Position", {{"x", 0}, {"y", 0}}},
            {"Scale", {{"x", 1}, {"y", 1}}},
            {"Orientation", 0},
            {"Velocity", {{"x", 0}, {"y", 0}}},
            {"Acceleration", {{"x", 0}, {"y", 0}}},
            {"Gravity", {{"x", 0}, {"y", -10}}},
            {"Mass", 1},
            {"Drag", 0.99},
            {"Dynamic", true}};
}

// Puts one box in one space, at 1/60 s per step unless a test sets another time. The box starts at
// the origin, which tests that never write its transform rely on.
class RigidBodyTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        mSavedDeltaTime = FrameRateController::GetInstance()->mDeltaTime;
        SetDeltaTime(1.0 / 60.0);
        mSpace = new Space();
        mSpace->mSpace = mSpace;
        gObjectManager.AddTopLevel(mSpace, "Level");
        mObject = ChildOf(mSpace, "Box");
    }
    void TearDown() override
    {
        FrameRateController::GetInstance()->mDeltaTime = mSavedDeltaTime;
        WorldFixture::TearDown();
    }

    static void SetDeltaTime(double seconds)
    {
        FrameRateController::GetInstance()->mDeltaTime = seconds;
    }
    // Attaches `body` to the box, which registers it.
    RigidBody* Attach(std::unique_ptr<RigidBody> body)
    {
        return static_cast<RigidBody*>(mObject->AddComponent(std::move(body)));
    }
    RigidBody* AttachDynamic()
    {
        auto body = std::make_unique<RigidBody>();
        body->mDynamic = true;
        return Attach(std::move(body));
    }
    Transform& Local() { return mObject->mTransform->mLocal; }

    Space* mSpace = nullptr;
    ZGameObject* mObject = nullptr;
    double mSavedDeltaTime = 0.0;
};
} // namespace

TEST_F(RigidBodyTest, OneStepMovesOnlyBodiesThatAreDynamicAndHaveMass)
{
    struct Case
    {
        const char* what;
        bool dynamic;
        float inverseMass;
        // Written to mAcceleration, which acts as a force: Update multiplies it by the inverse
        // mass and clears it after a dynamic step.
        Vec2 force;
        Vec2 velocity;     // after the step
        float dx, dy;      // change of the local position
        Vec2 acceleration; // after the step
    };
    // At 1/60 s with gravity -10 and drag 0.99, the fall gives -10 / 60 x 0.99 = -0.165 and a move
    // of -0.165 / 60 = -0.00275. The force of 6 at inverse mass 0.5 is an acceleration of 3, so
    // the velocity is 3 / 60 x 0.99 = 0.0495 and the move 0.0495 / 60 = 0.000825. The static row
    // keeps its force because it is neither applied nor cleared.
    const Case cases[] = {
        {"dynamic at rest falls", true, 1.0f, {0, 0}, {0, -0.165f}, 0, -0.00275f, {0, 0}},
        // Gravity is a weight, so a heavier body falls just as fast; the
        // extra force acts by its inverse mass.
        {"heavier body", true, 0.5f, {6, 0}, {0.0495f, -0.165f}, 0.000825f, -0.00275f, {0, 0}},
        {"static keeps its force", false, 1.0f, {3, 4}, {0, 0}, 0, 0, {3, 4}},
        {"no inverse mass, no gravity", true, 0.0f, {0, 0}, {0, 0}, 0, 0, {0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Local().positionX = 2.0f;
        Local().positionY = 5.0f;
        auto made = std::make_unique<RigidBody>();
        made->mDynamic = c.dynamic;
        made->mInverseMass = c.inverseMass;
        made->mAcceleration = c.force;
        RigidBody* body = Attach(std::move(made));

        body->Update();

        EXPECT_FLOAT_EQ(body->mVelocity.x, c.velocity.x);
        EXPECT_FLOAT_EQ(body->mVelocity.y, c.velocity.y);
        EXPECT_FLOAT_EQ(Local().positionX, 2.0f + c.dx);
        EXPECT_FLOAT_EQ(Local().positionY, 5.0f + c.dy);
        EXPECT_FLOAT_EQ(body->mAcceleration.x, c.acceleration.x);
        EXPECT_FLOAT_EQ(body->mAcceleration.y, c.acceleration.y);
        // Compared exactly, since the body's position is copied from the transform after the move;
        // copied before it, the body would lag one step behind.
        EXPECT_EQ(body->mPosition.x, Local().positionX);
        EXPECT_EQ(body->mPosition.y, Local().positionY);

        // The next row attaches a new body to the same box, so this one leaves the physics list
        // first and then the box.
        body->Shutdown();
        mObject->RemoveComponent(body);
    }
}

TEST_F(RigidBodyTest, AStaticBodyNeverMovesOverManySteps)
{
    Local().positionX = 1.0f;
    RigidBody* body = Attach(std::make_unique<RigidBody>());
    body->mVelocity = {4.0f, 4.0f}; // a script may set it; nothing integrates it
    body->mAcceleration = {1.0f, 0.0f};
    // Drag is skipped too: ten damped steps would turn 4 into about 3.62. Gravity is not added to
    // the stored force either, so its y stays 0.
    for (int step = 0; step < 10; ++step)
        body->Update();
    EXPECT_EQ(Local().positionX, 1.0f);
    EXPECT_EQ(Local().positionY, 0.0f);
    EXPECT_EQ(body->mVelocity.x, 4.0f);
    EXPECT_EQ(body->mAcceleration.x, 1.0f);
    EXPECT_EQ(body->mAcceleration.y, 0.0f);
}

TEST_F(RigidBodyTest, DragActsOncePerStepAndThePositionUsesTheDampedVelocity)
{
    SetDeltaTime(0.05); // the longest step integrated
    RigidBody* body = AttachDynamic();
    // Without gravity only drag changes the velocity: 2 x 0.99 = 1.98, then 1.98 x 0.05 = 0.099.
    // Moving before damping would give 0.1, and damping twice a velocity of 1.9602.
    body->mGravity = {0.0f, 0.0f};
    body->mVelocity = {2.0f, 0.0f};
    body->Update();
    EXPECT_FLOAT_EQ(body->mVelocity.x, 1.98f);
    EXPECT_FLOAT_EQ(Local().positionX, 0.099f);
}

// A stalled frame is integrated as 1/20 s at most, so a falling body moves
// no farther than in a 1/20 s frame and cannot pass through a floor; shorter
// frames are integrated as measured. The clock keeps the measured time.
TEST_F(RigidBodyTest, AFrameIsIntegratedForAtMostOneTwentiethOfASecond)
{
    struct Case
    {
        const char* what;
        double frameTime;
        float velocityY; // after one step from rest, gravity -10, drag 0.99
        float dy;
    };
    // v = -10 x dt x 0.99, dy = v x dt.
    const Case cases[] = {
        {"a normal frame", 1.0 / 60.0, -0.165f, -0.00275f},
        {"just under the cap", 0.04, -0.396f, -0.01584f},
        {"at the cap", 0.05, -0.495f, -0.02475f},
        {"a stall of half a second", 0.5, -0.495f, -0.02475f},
        {"a stall of ten seconds", 10.0, -0.495f, -0.02475f},
    };
    // Without the cap, the ten-second row would reach -10 x 10 x 0.99 = -99 and move the box by
    // -990 in one step; both stalls must match the row at the cap.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetDeltaTime(c.frameTime);
        Local().positionY = 5.0f;
        RigidBody* body = AttachDynamic();

        body->Update();

        EXPECT_FLOAT_EQ(body->mVelocity.y, c.velocityY);
        EXPECT_FLOAT_EQ(Local().positionY, 5.0f + c.dy);
        EXPECT_EQ(FrameRateController::GetInstance()->mDeltaTime, c.frameTime);

        body->Shutdown();
        mObject->RemoveComponent(body);
    }
}

TEST_F(RigidBodyTest, CopiesFollowTheOwnerAtInitializeAndEveryUpdate)
{
    // These values differ from the 9s in the file, so a copy taken from the file instead of the
    // box would show.
    Local() = {1.0f, 2.0f, 3.0f, 4.0f, 0.5f, 0.0f};
    auto made = std::make_unique<RigidBody>();
    made->FromJson(
        []
        {
            json file = DefaultBodyJson();
            file["Position"] = {{"x", 9}, {"y", 9}};
            file["Scale"] = {{"x", 9}, {"y", 9}};
            file["Orientation"] = 9;
            file["Dynamic"] = false;
            return file;
        }());
    // Attaching is enough to replace the transform values that FromJson loaded; no Update has run
    // yet.
    RigidBody* body = Attach(std::move(made));
    EXPECT_EQ(body->mPosition.x, 1.0f);
    EXPECT_EQ(body->mPosition.y, 2.0f);
    EXPECT_EQ(body->mScale.x, 3.0f);
    EXPECT_EQ(body->mScale.y, 4.0f);
    EXPECT_EQ(body->mOrientation, 0.5f);

    // Even a static body refreshes them.
    Local() = {-1.0f, -2.0f, 5.0f, 6.0f, 0.25f, 0.0f};
    body->Update();
    EXPECT_EQ(body->mPosition.x, -1.0f);
    EXPECT_EQ(body->mScale.y, 6.0f);
    EXPECT_EQ(body->mOrientation, 0.25f);
}

TEST_F(RigidBodyTest, MassFromAFileChangesNothingInTheMotion)
{
    json heavy = DefaultBodyJson();
    heavy["Mass"] = 5;
    auto made = std::make_unique<RigidBody>();
    made->FromJson(heavy);
    EXPECT_EQ(made->mMass, 5.0f);
    // The file's mass is stored without deriving 1 / 5 from it. The motion below could not show
    // this alone, because gravity moves a body of inverse mass 0.5 just as far as one of 1.
    EXPECT_EQ(made->mInverseMass, 1.0f);
    RigidBody* body = Attach(std::move(made));
    body->Update();
    EXPECT_FLOAT_EQ(body->mVelocity.y, -0.165f);
    EXPECT_FLOAT_EQ(Local().positionY, -0.00275f);
}

TEST_F(RigidBodyTest, JsonRoundTripsTheNineKeys)
{
    // These values have exact binary forms, so the floats widen to the same doubles as the
    // literals below and the documents compare equal; a drag of 0.99 would not match that way.
    RigidBody body;
    body.mPosition = {1.5f, -2.0f};
    body.mScale = {2.0f, 3.0f};
    body.mOrientation = 0.25f;
    body.mVelocity = {4.0f, -5.0f};
    body.mAcceleration = {0.5f, 0.75f};
    body.mGravity = {0.0f, -20.0f};
    body.mMass = 5.0f;
    body.mDrag = 0.5f;
    body.mDynamic = true;
    json saved;
    body.ToJson(saved);

    EXPECT_EQ(saved, json({{"Position", {{"x", 1.5}, {"y", -2.0}}},
                           {"Scale", {{"x", 2.0}, {"y", 3.0}}},
                           {"Orientation", 0.25},
                           {"Velocity", {{"x", 4.0}, {"y", -5.0}}},
                           {"Acceleration", {{"x", 0.5}, {"y", 0.75}}},
                           {"Gravity", {{"x", 0.0}, {"y", -20.0}}},
                           {"Mass", 5.0},
                           {"Drag", 0.5},
                           {"Dynamic", true}}));
    EXPECT_TRUE(saved.at("Dynamic").is_boolean());

    RigidBody loaded;
    loaded.FromJson(saved);
    json again;
    loaded.ToJson(again);
    EXPECT_EQ(again, saved);
    EXPECT_EQ(loaded.mInverseMass, 1.0f); // not a file key
}

TEST_F(RigidBodyTest, MalformedKeysRaiseTheJsonLibrarysErrors)
{
    struct Case
    {
        const char* key;
        json value; // null with `remove` set: the key is left out
        bool remove;
        const char* message;
    };
    const Case cases[] = {
        {"Dynamic", 1, false, "type must be boolean, but is number"},
        {"Dynamic", "true", false, "type must be boolean, but is string"},
        {"Mass", "heavy", false, "type must be number, but is string"},
        {"Drag", json::array(), false, "type must be number, but is array"},
        {"Velocity", {{"x", nullptr}, {"y", 0}}, false, "type must be number, but is null"},
        {"Gravity", {{"x", 0}}, false, "key 'y' not found"},
        {"Orientation", nullptr, true, "key 'Orientation' not found"},
        {"Dynamic", nullptr, true, "key 'Dynamic' not found"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        json file = DefaultBodyJson();
        // Storing null would leave the key present and raise a type error, so a missing key has to
        // be erased.
        if (c.remove)
            file.erase(c.key);
        else
            file[c.key] = c.value;
        RigidBody body;
        try
        {
            body.FromJson(file);
            ADD_FAILURE() << "no error";
        }
        catch (const json::exception& error)
        {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    // Booleans pass as numbers.
    json file = DefaultBodyJson();
    // The leniency goes one way: true loads as 1 here, while the number 1 for Dynamic is refused
    // in the table above.
    file["Drag"] = true;
    RigidBody body;
    body.FromJson(file);
    EXPECT_EQ(body.mDrag, 1.0f);
}

TEST_F(RigidBodyTest, CloneCopiesTheMotionSettingsOnly)
{
    // Attaching copies this 7 into the body's position, so the 0 found in the clone shows that it
    // was reset, not copied.
    Local().positionX = 7.0f;
    RigidBody* body = AttachDynamic();
    body->mMass = 3.0f;
    body->mInverseMass = 0.25f;
    body->mDrag = 0.5f;
    body->mVelocity = {1.0f, 2.0f};
    body->mAcceleration = {3.0f, 4.0f};
    body->mGravity = {0.0f, -1.0f};
    body->mScale = {8.0f, 8.0f};

    const std::unique_ptr<IComp> made = body->Clone();
    auto* copy = dynamic_cast<RigidBody*>(made.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->mMass, 3.0f);
    EXPECT_EQ(copy->mInverseMass, 0.25f);
    EXPECT_EQ(copy->mDrag, 0.5f);
    EXPECT_EQ(copy->mVelocity.y, 2.0f);
    EXPECT_EQ(copy->mAcceleration.x, 3.0f);
    EXPECT_EQ(copy->mGravity.y, -1.0f);
    EXPECT_TRUE(copy->mDynamic);
    // The transform copies start over and the copy belongs to nobody yet.
    EXPECT_EQ(copy->mPosition.x, 0.0f);
    EXPECT_EQ(copy->mScale.x, 1.0f);
    EXPECT_EQ(copy->mOwner, nullptr);
    EXPECT_EQ(copy->mListedSpace, nullptr);
}

TEST_F(RigidBodyTest, ShutdownLeavesTheListAndMayRunAgain)
{
    RigidBody* body = AttachDynamic();
    auto& bodies = PhysicsSystem::GetInstance()->mBodies;
    // Attaching lists the body exactly once under its space; a duplicate entry would fail this
    // comparison.
    ASSERT_EQ(bodies[mSpace], std::vector<RigidBody*>{body});
    EXPECT_EQ(body->mListedSpace, mSpace);

    // Destroying an object shuts its components down twice (once with the
    // subtree, once as the object is freed).
    body->Shutdown();
    // The second call meets a body that is already unlisted and must leave the list and
    // mListedSpace as they are.
    body->Shutdown();
    EXPECT_TRUE(bodies[mSpace].empty());
    EXPECT_EQ(body->mListedSpace, nullptr);
}
