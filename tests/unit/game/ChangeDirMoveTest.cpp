/*
 * Drives a mover that carries its object out and back along one axis, and checks the positions it
 * writes, its timer and its JSON form. The fixture tests place an object at (2, 5), attach a mover
 * and call Update directly under a fixed frame time, then read how far the object has gone from
 * that place. Because Update is called by hand, each call is exactly one step. The JSON tests need
 * no world and work on bare movers.
 */
#include "game/ChangeDirMove.h"

#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "game/AnimatorMGR.h"
#include "support/ScopedFrameTime.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using nlohmann::json;

namespace
{
class ChangeDirMoveTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        mObject = ChildOf(NewSpace("Main"), "Platform");
        mObject->mTransform->mLocal.positionX = 2.0f;
        mObject->mTransform->mLocal.positionY = 5.0f;
    }

    // The object takes ownership of the mover. The returned pointer is only a view of it and must
    // not be used once the component has been removed.
    ChangeDirMove* Attach(std::int32_t dir)
    {
        auto mover = std::make_unique<ChangeDirMove>();
        mover->Dir = dir;
        return static_cast<ChangeDirMove*>(mObject->AddComponent(std::move(mover)));
    }

    // How far the object is from where it was placed, along x and y.
    Vec2 Moved() const
    {
        // The 2 and 5 subtracted here must match the placement in SetUp, or every expected
        // distance shifts.
        return {mObject->mTransform->mLocal.positionX - 2.0f,
                mObject->mTransform->mLocal.positionY - 5.0f};
    }

    ZGameObject* mObject = nullptr;
};

TEST_F(ChangeDirMoveTest, ANewMoverHasTheDefaultsAndInitializeRegistersAndRestarts)
{
    const ChangeDirMove fresh;
    EXPECT_EQ(fresh.Timer, 0.0f);
    EXPECT_EQ(fresh.MaxTime, 3.0f);
    EXPECT_EQ(fresh.Speed, 1.0f);
    EXPECT_EQ(fresh.Dir, 0);

    ChangeDirMove* mover = Attach(0);
    mover->Timer = 1.0f;
    mover->Initialize();
    EXPECT_EQ(mover->Timer, 0.0f);
    const auto& listed = AnimatorMGR::GetInstance()->mTickedList;
    // An exact count, not mere presence: a mover listed twice would be there twice for each pass
    // over the list.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), mover), 1);
}

TEST_F(ChangeDirMoveTest, OneCycleGoesOutStandsAtTheHalfAndComesBack)
{
    // Exact steps of 0.5 s over a 3 s cycle at 1 unit/s. The step that lands
    // on the half both adds and subtracts, so the way out is one step short.
    const ScopedFrameTime dt(0.5);
    ChangeDirMove* mover = Attach(0);
    struct Step
    {
        float timer;
        float y;
    };
    // The half is at 1.5 s, where +0.5 and -0.5 cancel and y stays at 1.0. Three steps back then
    // take it to 0.5, 0.0 and -0.5. The seventh step adds 0.5 to that -0.5, so it reaches 0.0 and
    // not 0.5.
    const std::vector<Step> steps = {
        {0.5f, 0.5f}, {1.0f, 1.0f}, {1.5f, 1.0f},
        {2.0f, 0.5f}, {2.5f, 0.0f}, {0.0f, -0.5f}, // the cycle's end resets the timer
        {0.5f, 0.0f},                              // and the next cycle starts outward again
    };
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        mover->Update();
        EXPECT_FLOAT_EQ(mover->Timer, steps[i].timer) << "step " << i + 1;
        EXPECT_FLOAT_EQ(Moved().y, steps[i].y) << "step " << i + 1;
        EXPECT_FLOAT_EQ(Moved().x, 0.0f) << "step " << i + 1;
    }
}

TEST_F(ChangeDirMoveTest, DirZeroMovesVerticallyAnyOtherValueHorizontally)
{
    const ScopedFrameTime dt(0.25);
    struct Case
    {
        std::int32_t dir;
        Vec2 moved;
    };
    // Speed 2 over 0.25 s gives 0.5 units. The -3 shows that neither the sign nor the size of a
    // non-zero Dir changes the direction or the distance.
    for (const Case c : {Case{0, {0.0f, 0.5f}}, Case{1, {0.5f, 0.0f}}, Case{-3, {0.5f, 0.0f}}})
    {
        ChangeDirMove* mover = Attach(c.dir);
        mover->Speed = 2.0f;
        mover->Update();
        EXPECT_FLOAT_EQ(Moved().x, c.moved.x) << "Dir " << c.dir;
        EXPECT_FLOAT_EQ(Moved().y, c.moved.y) << "Dir " << c.dir;
        // The mover is taken off and the position put back, so the next case starts with one mover
        // and a Moved() of zero.
        mObject->RemoveComponent(mover)->Shutdown();
        mObject->mTransform->mLocal.positionX = 2.0f;
        mObject->mTransform->mLocal.positionY = 5.0f;
    }
}

TEST_F(ChangeDirMoveTest, TheActiveFlagDoesNotStopIt)
{
    const ScopedFrameTime dt(0.25);
    ChangeDirMove* mover = Attach(1);
    mover->mActive = false;
    // Update is called directly, so this checks that the mover itself ignores the flag, whatever
    // the manager does with inactive components.
    mover->Update();
    EXPECT_FLOAT_EQ(Moved().x, 0.25f);
}

TEST_F(ChangeDirMoveTest, ItMovesByIncrementsSoAnotherMoveIsKept)
{
    const ScopedFrameTime dt(0.25);
    ChangeDirMove* mover = Attach(1);
    mover->Update();
    // The sum is 0.25 + 10 + 0.25 = 10.5. A mover that set the position from a remembered start
    // would wipe out the 10.
    mObject->mTransform->mLocal.positionX += 10.0f;
    mover->Update();
    EXPECT_FLOAT_EQ(Moved().x, 10.5f);
}

TEST(ChangeDirMoveJson, ARoundTripKeepsTheFields)
{
    ChangeDirMove mover;
    mover.Speed = 2.5f;
    mover.MaxTime = 4.0f;
    mover.Dir = 1;
    json out;
    mover.ToJson(out);
    // Comparing the whole object also shows that Timer is not saved. 2.5 and 4.0 are exact in
    // binary, so widening float to double cannot spoil the equality.
    EXPECT_EQ(out, (json{{"Speed", 2.5}, {"MaxTime", 4.0}, {"Dir", 1}}));
    // The library treats 1 and 1.0 as equal, so the comparison above would not notice a Dir
    // written as a float.
    EXPECT_TRUE(out.at("Dir").is_number_integer());

    ChangeDirMove read;
    read.FromJson(json::parse(out.dump()));
    EXPECT_EQ(read.Speed, 2.5f);
    EXPECT_EQ(read.MaxTime, 4.0f);
    EXPECT_EQ(read.Dir, 1);
}

TEST(ChangeDirMoveJson, NumbersAreReadLeniently)
{
    ChangeDirMove read;
    read.FromJson(json{{"Speed", true}, {"MaxTime", 2}, {"Dir", 1.9}});
    EXPECT_EQ(read.Speed, 1.0f);
    EXPECT_EQ(read.MaxTime, 2.0f);
    EXPECT_EQ(read.Dir, 1); // cut to an integer
}

TEST(ChangeDirMoveJson, OtherTypesAndMissingKeysThrow)
{
    const json good = {{"Speed", 1}, {"MaxTime", 3}, {"Dir", 0}};
    for (const char* key : {"Speed", "MaxTime", "Dir"})
    {
        // A fresh copy for each key leaves exactly one bad value, so the error can only come from
        // that key.
        json wrong = good;
        wrong[key] = "fast";
        ChangeDirMove mover;
        try
        {
            mover.FromJson(wrong);
            ADD_FAILURE() << key << ": no error";
        }
        catch (const json::type_error& error)
        {
            // Only part of the text is matched, since the library puts its own prefix with the
            // error's id in front.
            EXPECT_NE(std::string(error.what()).find("type must be number, but is string"),
                      std::string::npos)
                << key << ": " << error.what();
        }

        json missing = good;
        missing.erase(key);
        EXPECT_THROW(mover.FromJson(missing), json::out_of_range) << key;
    }
}
} // namespace
