/*
 * Exercises a Collider from several sides: the world block and shape that Update derives, the
 * shape numbers that pass through FromJson and ToJson, the errors raised by malformed keys, what
 * Clone carries over, and the refresh during a physics step. Loading and saving need no owner, so
 * those tests use a bare Collider on the stack. Update reads the owner's transform, so its tests
 * attach a collider to the fixture's object and set that transform first. Tables of cases run in a
 * loop, with a trace naming the row that failed.
 */
#include "physics/Collider.h"

#include "core/Space.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "physics/PhysicsSystem.h"
#include "support/WorldFixture.h"

#include <cmath>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

using nlohmann::json;

namespace
{
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

// Holds all eight keys, because FromJson raises an error when one it needs is absent. Tests change
// one key, so a result or error can only come from that key.
json DefaultColliderJson()
{
    return {{"Position Offset", {{"x", 0}, {"y", 0}}},
            {"Scale Offset", {{"x", 0}, {"y", 0}}},
            {"Rotation Offset", 0},
            {"Collider Position", {{"x", 0}, {"y", 0}}},
            {"Collider Scale", {{"x", 1}, {"y", 1}}},
            {"Collider Orientation", 0},
            {"Collider Shape", 1},
            {"Ghost", false}};
}

// Taking json rather than int lets a boolean, a fraction or a 64-bit number reach FromJson in its
// own type.
int LoadedShape(const json& shape)
{
    json file = DefaultColliderJson();
    file["Collider Shape"] = shape;
    Collider collider;
    collider.FromJson(file);
    return collider.mShape;
}

// Sets the shape directly instead of loading it, so only the rule applied by ToJson is measured.
json SavedShape(int shape)
{
    Collider collider;
    collider.mShape = shape;
    json saved;
    collider.ToJson(saved);
    return saved.at("Collider Shape");
}

class ColliderTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        mSpace = new Space();
        mSpace->mSpace = mSpace;
        gObjectManager.AddTopLevel(mSpace, "Level");
        mObject = ChildOf(mSpace, "Box");
    }

    // The object takes ownership. The returned pointer is borrowed and is valid only until the
    // component is removed.
    Collider* Attach(std::unique_ptr<Collider> collider)
    {
        return static_cast<Collider*>(mObject->AddComponent(std::move(collider)));
    }
    // The block the collider reads: the owner's world transform.
    void SetWorld(const Transform2D& block) { mObject->mTransform->mWorld.Set2D(block); }

    Space* mSpace = nullptr;
    ZGameObject* mObject = nullptr;
};
} // namespace

TEST_F(ColliderTest, UpdateBuildsTheWorldBlockFromTheOwnersWorldTransformAndOffsets)
{
    struct Case
    {
        const char* what;
        Transform2D world;
        Vec2 positionOffset, scaleOffset;
        float rotationOffset;
        int shapeBefore;
        Transform2D expected;
        int shapeAfter;
    };
    // World and offset values are added: scale 2 with offset 1 gives 3. The summed rotation then
    // decides the shape: 0.5 with offset -0.5 is 0 and leaves shape 1, while 0.25 from the offset
    // alone gives 4. A whole turn leaves the shape alone too, yet the block keeps 6.2831855
    // unwrapped. Without a turn even the unknown shape 3 stays.
    const Case cases[] = {
        {"defaults", {3, 4, 2, 1, 0}, {0, 0}, {0, 0}, 0, 1, {3, 4, 2, 1, 0}, 1},
        {"scale offset adds", {0, 0, 2, 2, 0}, {0, 0}, {1, 1}, 0, 1, {0, 0, 3, 3, 0}, 1},
        {"position offset adds", {1, 1, 1, 1, 0}, {0.5f, -2}, {0, 0}, 0, 2, {1.5f, -1, 1, 1, 0}, 2},
        {"rotated circle turns oriented",
         {0, 0, 1, 1, 0.5f},
         {0, 0},
         {0, 0},
         0,
         2,
         {0, 0, 1, 1, 0.5f},
         4},
        {"rotation offset alone",
         {0, 0, 1, 1, 0},
         {0, 0},
         {0, 0},
         0.25f,
         1,
         {0, 0, 1, 1, 0.25f},
         4},
        {"offset cancels the turn",
         {0, 0, 1, 1, 0.5f},
         {0, 0},
         {0, 0},
         -0.5f,
         1,
         {0, 0, 1, 1, 0},
         1},
        {"a whole turn counts as none",
         {0, 0, 1, 1, 6.2831855f},
         {0, 0},
         {0, 0},
         0,
         2,
         {0, 0, 1, 1, 6.2831855f},
         2},
        {"unknown shape kept unrotated", {0, 0, 1, 1, 0}, {0, 0}, {0, 0}, 0, 3, {0, 0, 1, 1, 0}, 3},
        {"unknown shape turns oriented",
         {0, 0, 1, 1, -1},
         {0, 0},
         {0, 0},
         0,
         3,
         {0, 0, 1, 1, -1},
         4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetWorld(c.world);
        mObject->mTransform->mLocal.Set2D({9, 9, 9, 9, 9}); // not what the block reads
        auto made = std::make_unique<Collider>();
        made->mPositionOffset = c.positionOffset;
        made->mScaleOffset = c.scaleOffset;
        made->mRotationOffset = c.rotationOffset;
        made->mShape = c.shapeBefore;
        Collider* collider = Attach(std::move(made));

        collider->Update();

        EXPECT_FLOAT_EQ(collider->mWorld.positionX, c.expected.positionX);
        EXPECT_FLOAT_EQ(collider->mWorld.positionY, c.expected.positionY);
        EXPECT_FLOAT_EQ(collider->mWorld.scaleX, c.expected.scaleX);
        EXPECT_FLOAT_EQ(collider->mWorld.scaleY, c.expected.scaleY);
        EXPECT_FLOAT_EQ(collider->mWorld.rotation, c.expected.rotation);
        EXPECT_EQ(collider->mShape, c.shapeAfter);

        // Shut down first, then take off. RemoveComponent hands back ownership and the result is
        // dropped, which destroys the collider, so the next row starts without it.
        collider->Shutdown();
        mObject->RemoveComponent(collider);
    }
}

// The change of shape goes one way. The first Update overwrites Circle with 4 and the earlier
// shape is not remembered, so turning back to 0 does not restore it, and a save makes the change
// lasting.
TEST_F(ColliderTest, ARotatedColliderStaysOrientedAndIsSavedSo)
{
    auto made = std::make_unique<Collider>();
    made->mShape = Circle;
    Collider* collider = Attach(std::move(made));
    SetWorld({0, 0, 1, 1, 0.5f});
    collider->Update();
    SetWorld({0, 0, 1, 1, 0.0f});
    collider->Update();
    EXPECT_EQ(collider->mShape, OrientedSquare);

    json saved;
    collider->ToJson(saved);
    EXPECT_EQ(saved.at("Collider Shape"), 4);
}

// 1, 2 and 4 are written as they are; the other numbers tried here, such as 3, -1 or the largest
// int, are written as 2.
TEST_F(ColliderTest, ShapesAreSavedAsOneTwoOrFour)
{
    const std::pair<int, int> cases[] = {{1, 1},  {2, 2}, {4, 4}, {3, 2},      {0, 2},
                                         {-1, 2}, {5, 2}, {7, 2}, {kIntMax, 2}};
    for (const auto& [shape, saved] : cases)
    {
        SCOPED_TRACE(shape);
        const json value = SavedShape(shape);
        // The json type compares 2 and 2.0 as equal, so the integer type needs a check of its own.
        EXPECT_TRUE(value.is_number_integer());
        EXPECT_EQ(value, saved);
    }
}

TEST_F(ColliderTest, AnyNumberLoadsAsAShapeWithinIntRange)
{
    // JSON text has no spelling for NaN or infinity, so these rows exist only as values built in
    // code.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* what;
        json value;
        int shape;
    };
    // Fractions are cut toward zero (-2.5 gives -2), values beyond int stop at the nearer limit,
    // and NaN becomes 0. The limit has to be applied before narrowing: 3000000000 wrapped to 32
    // bits would be -1294967296, and converting an out-of-range double to int is undefined.
    const Case cases[] = {
        {"unknown shape kept", 3, 3},
        {"negative kept", -7, -7},
        {"fraction truncated", 1.9, 1},
        {"negative fraction truncated", -2.5, -2},
        {"boolean", true, 1},
        {"int limit", kIntMax, kIntMax},
        {"big integer", 3000000000LL, kIntMax},
        {"big negative integer", -3000000000LL, kIntMin},
        {"big unsigned", 18446744073709551615ULL, kIntMax},
        {"just above int range", 2147483647.5, kIntMax},
        {"just below int range", -2147483649.0, kIntMin},
        {"huge", 1e300, kIntMax},
        {"huge negative", -1e300, kIntMin},
        {"infinity", infinity, kIntMax},
        {"negative infinity", -infinity, kIntMin},
        {"NaN", nan, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LoadedShape(c.value), c.shape);
    }
}

// Loading keeps the unknown number and only saving replaces it, so a file with shape 3 comes back
// as a circle after one load and save.
TEST_F(ColliderTest, AShapeThreeFileLoadsThreeAndSavesTwo)
{
    json file = DefaultColliderJson();
    file["Collider Shape"] = 3;
    Collider collider;
    collider.FromJson(file);
    EXPECT_EQ(collider.mShape, 3);
    json saved;
    collider.ToJson(saved);
    EXPECT_EQ(saved.at("Collider Shape"), 2);
}

TEST_F(ColliderTest, JsonRoundTripsTheEightKeys)
{
    // These fractions are exact in binary. A value such as 0.1 would change on its way through
    // float and fail the comparison of the whole object below, which also catches a missing or
    // extra key.
    const json file = {{"Position Offset", {{"x", 0.5}, {"y", -1.0}}},
                       {"Scale Offset", {{"x", 1.0}, {"y", 2.0}}},
                       {"Rotation Offset", 0.25},
                       {"Collider Position", {{"x", 3.0}, {"y", 4.0}}},
                       {"Collider Scale", {{"x", 2.0}, {"y", 1.0}}},
                       {"Collider Orientation", 0.75},
                       {"Collider Shape", 4},
                       {"Ghost", true}};
    Collider collider;
    collider.FromJson(file);
    EXPECT_EQ(collider.mPositionOffset.y, -1.0f);
    EXPECT_EQ(collider.mScaleOffset.x, 1.0f);
    EXPECT_EQ(collider.mRotationOffset, 0.25f);
    EXPECT_EQ(collider.mWorld.positionX, 3.0f);
    EXPECT_EQ(collider.mWorld.scaleX, 2.0f);
    EXPECT_EQ(collider.mWorld.rotation, 0.75f);
    EXPECT_EQ(collider.mShape, OrientedSquare);
    EXPECT_TRUE(collider.mGhost);

    json saved;
    collider.ToJson(saved);
    EXPECT_EQ(saved, file);
}

TEST_F(ColliderTest, MalformedKeysRaiseTheJsonLibrarysErrors)
{
    struct Case
    {
        const char* key;
        json value;
        // When set, the key is erased and the row's value is ignored.
        bool remove;
        const char* message;
    };
    // Conversion is not symmetric: a boolean loads as a shape number, but the number 0 is refused
    // for Ghost.
    const Case cases[] = {
        {"Ghost", 0, false, "type must be boolean, but is number"},
        {"Ghost", nullptr, false, "type must be boolean, but is null"},
        {"Collider Shape", "1", false, "type must be number, but is string"},
        {"Collider Shape", nullptr, false, "type must be number, but is null"},
        {"Rotation Offset", json::object(), false, "type must be number, but is object"},
        {"Collider Scale", {{"x", 1}, {"y", "tall"}}, false, "type must be number, but is string"},
        {"Position Offset", {{"y", 1}}, false, "key 'x' not found"},
        {"Collider Orientation", nullptr, true, "key 'Collider Orientation' not found"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        json file = DefaultColliderJson();
        if (c.remove)
            file.erase(c.key);
        else
            file[c.key] = c.value;
        // A new collider for each row, so nothing read before an error carries over to the next.
        Collider collider;
        try
        {
            collider.FromJson(file);
            // Reached only when FromJson returns normally. It records the failure without
            // throwing, so the remaining rows still run.
            ADD_FAILURE() << "no error";
        }
        catch (const json::exception& error)
        {
            // Searches for a part of the text, since the library puts its own prefix with an error
            // id in front.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

// Everything but the flag comes out at its default: Square instead of Circle, zero offsets and an
// empty block. The copy has no owner and is listed in no space until it is attached.
TEST_F(ColliderTest, CloneCopiesOnlyTheGhostFlag)
{
    auto made = std::make_unique<Collider>();
    made->mGhost = true;
    made->mShape = Circle;
    made->mPositionOffset = {1.0f, 1.0f};
    made->mWorld.positionX = 5.0f;
    Collider* collider = Attach(std::move(made));

    const std::unique_ptr<IComp> cloned = collider->Clone();
    auto* copy = dynamic_cast<Collider*>(cloned.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->mGhost);
    EXPECT_EQ(copy->mShape, Square);
    EXPECT_EQ(copy->mPositionOffset.x, 0.0f);
    EXPECT_EQ(copy->mWorld.positionX, 0.0f);
    EXPECT_EQ(copy->mOwner, nullptr);
    EXPECT_EQ(copy->mListedSpace, nullptr);
}

TEST_F(ColliderTest, AColliderWithoutABodyIsRefreshedEveryStep)
{
    Collider* collider = Attach(std::make_unique<Collider>());
    // The test depends on this: with a body on the object, it would no longer show the case
    // without one.
    ASSERT_EQ(mObject->FindComponent("RigidBody"), nullptr);
    PhysicsSystem& physics = *PhysicsSystem::GetInstance();
    // Collider::Update is not called here, so the physics step must do the refresh. Three
    // different positions show that it happens at each step and not just the first.
    for (float x : {1.0f, 2.0f, 3.0f})
    {
        SetWorld({x, 0, 1, 1, 0});
        physics.Update();
        EXPECT_EQ(collider->mWorld.positionX, x);
    }
}
