/*
 * Checks a timed path as a plain lookup from time to position, as a script that moves an object,
 * and as JSON data. The lookup tests add points and call Evaluate, with no object involved. The
 * object tests attach a path to a walker, which runs Initialize and takes the placed position as
 * Offset; an Update then advances Time by the frame time and writes the point plus Offset to the
 * transform. Numbers asserted after a step therefore depend on the ScopedFrameTime alive in that
 * test. The last test joins loading, Initialize and ticking through the shared AnimatorMGR.
 */
#include "game/Path2D.h"

#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "factory/Factory.h"
#include "game/AnimatorMGR.h"
#include "support/ScopedFrameTime.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

using nlohmann::json;

namespace
{
// Keeps the order of the list, which matters because AddPoint does not sort.
void AddPoints(Path2D& path, const std::vector<PathPoint>& points)
{
    for (const PathPoint& point : points)
        path.AddPoint(point.time, point.position);
}

Vec2 LocalOf(const ZGameObject* object)
{
    return {object->mTransform->mLocal.positionX, object->mTransform->mLocal.positionY};
}

Vec2 WorldOf(const ZGameObject* object)
{
    return {object->mTransform->mWorld.positionX, object->mTransform->mWorld.positionY};
}

// Writes only the local block, so the world block still holds its old values until something else
// updates it.
void Place(ZGameObject* object, Vec2 position)
{
    object->mTransform->mLocal.positionX = position.x;
    object->mTransform->mLocal.positionY = position.y;
}

// --- Evaluate --------------------------------------------------------------

struct EvaluateCase
{
    const char* what;
    std::vector<PathPoint> points;
    float time;
    Vec2 expected;
};

class PathEvaluateTest : public ::testing::TestWithParam<EvaluateCase>
{
};

TEST_P(PathEvaluateTest, GivesThePositionAtTheTime)
{
    const EvaluateCase& c = GetParam();
    Path2D path;
    AddPoints(path, c.points);
    const Vec2 at = path.Evaluate(c.time);
    EXPECT_FLOAT_EQ(at.x, c.expected.x) << c.what;
    EXPECT_FLOAT_EQ(at.y, c.expected.y) << c.what;
}

// Covers 4 units in 2 seconds, so time 0.5 gives x = 1. Times outside 0 to 2 give the nearest end
// point.
const std::vector<PathPoint> kLine = {{0.0f, {0.0f, 0.0f}}, {2.0f, {4.0f, 0.0f}}};
const std::vector<PathPoint> kBend = {
    {0.0f, {0.0f, 0.0f}}, {1.0f, {2.0f, 2.0f}}, {3.0f, {2.0f, -2.0f}}};
// Starts at 1 rather than 0: time 0.5 gives the first point unchanged, and 1.5 is halfway, at x =
// 3 + 2 * 0.5 = 4.
const std::vector<PathPoint> kLateStart = {{1.0f, {3.0f, 1.0f}}, {2.0f, {5.0f, 1.0f}}};

INSTANTIATE_TEST_SUITE_P(
    Cases, PathEvaluateTest,
    ::testing::Values(
        EvaluateCase{"no points", {}, 1.0f, {0.0f, 0.0f}},
        EvaluateCase{"one point, any time", {{5.0f, {7.0f, -1.0f}}}, 9.0f, {7.0f, -1.0f}},
        EvaluateCase{"inside the first segment", kLine, 0.5f, {1.0f, 0.0f}},
        EvaluateCase{"at the last time exactly", kLine, 2.0f, {4.0f, 0.0f}},
        EvaluateCase{"after the end", kLine, 3.0f, {4.0f, 0.0f}},
        EvaluateCase{"before the start", kLine, -1.0f, {0.0f, 0.0f}},
        EvaluateCase{"at zero", kLine, 0.0f, {0.0f, 0.0f}},
        EvaluateCase{"at an inner point", kBend, 1.0f, {2.0f, 2.0f}},
        EvaluateCase{"x and y alike in a later segment", kBend, 2.5f, {2.0f, -1.0f}},
        EvaluateCase{"earlier than a first point after 0", kLateStart, 0.5f, {3.0f, 1.0f}},
        EvaluateCase{"inside a path that starts late", kLateStart, 1.5f, {4.0f, 1.0f}}));

// Ordered comparisons with NaN are false, so range checks against the first and last time do not
// settle this case. The result has to be NaN in both coordinates, not one of the end points.
TEST(PathEvaluate, ANaNTimeGivesNaNRatherThanAPlaceOnThePath)
{
    Path2D path;
    AddPoints(path, kLine);
    const Vec2 at = path.Evaluate(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(at.x));
    EXPECT_TRUE(std::isnan(at.y));
}

// The later time stays first, so whoever builds a path has to add its points in rising time order
// for the segments to make sense.
TEST(PathEvaluate, AddPointAppendsWithoutSorting)
{
    Path2D path;
    path.AddPoint(2.0f, {1.0f, 1.0f});
    path.AddPoint(1.0f, {3.0f, 4.0f});
    ASSERT_EQ(path.Points.size(), 2u);
    EXPECT_FLOAT_EQ(path.Points[0].time, 2.0f);
    EXPECT_FLOAT_EQ(path.Points[1].time, 1.0f);
    EXPECT_FLOAT_EQ(path.Points[1].position.y, 4.0f);
}

// --- on an object ------------------------------------------------------------

class PathTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        mSpace = NewSpace("Main");
        mObject = ChildOf(mSpace, "Walker");
    }

    // Attaches a path of `points` (Initialize runs) to the walker placed at
    // `placed`.
    Path2D* Attach(const std::vector<PathPoint>& points, Vec2 placed, bool pingPong = true)
    {
        // The position has to be set before the component is added, because Initialize reads it
        // then and keeps it as Offset.
        Place(mObject, placed);
        auto path = std::make_unique<Path2D>();
        AddPoints(*path, points);
        path->PingPong = pingPong;
        // Ownership passes to the walker, so the returned pointer is only for looking on and must
        // not be deleted or used after the component is destroyed.
        return static_cast<Path2D*>(mObject->AddComponent(std::move(path)));
    }

    // Counts by address in the manager's list. A count rather than a yes or no is needed to notice
    // a script that was registered twice and would be stepped twice a frame.
    static std::size_t TimesListed(const Animator* script)
    {
        std::size_t count = 0;
        for (const Animator* listed : AnimatorMGR::GetInstance()->mTickedList)
            count += listed == script ? 1 : 0;
        return count;
    }

    ZGameObject* mSpace = nullptr;
    ZGameObject* mObject = nullptr;
};

TEST_F(PathTest, ANewPathHasTheDefaults)
{
    const Path2D path;
    EXPECT_TRUE(path.Points.empty());
    EXPECT_EQ(path.Time, 0.0f);
    EXPECT_TRUE(path.Moving);
    EXPECT_TRUE(path.PingPong);
    EXPECT_EQ(path.Direction, 1);
    EXPECT_EQ(path.Offset.x, 0.0f);
    EXPECT_EQ(path.Offset.y, 0.0f);
    EXPECT_EQ(path.DraggedPoint, -1);
    EXPECT_EQ(path.NewPoint, (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
}

TEST_F(PathTest, InitializeRegistersOnceRestartsAndTakesThePlacedPositionAsOffset)
{
    Path2D* path = Attach(kLine, {3.0f, -2.0f});
    EXPECT_EQ(TimesListed(path), 1u);
    // Gives Time a value the restart has to clear. No Update has run, so the walker still stands
    // at its placed position and the second Initialize takes the same Offset again.
    path->Time = 1.5f;
    path->Initialize();
    EXPECT_EQ(TimesListed(path), 1u);
    EXPECT_EQ(path->Time, 0.0f);
    EXPECT_FLOAT_EQ(path->Offset.x, 3.0f);
    EXPECT_FLOAT_EQ(path->Offset.y, -2.0f);
    EXPECT_EQ(path->Points.size(), 2u); // a path with points gets none added
}

TEST_F(PathTest, UpdateMovesBothBlocksToThePointPlusOffset)
{
    const ScopedFrameTime dt(0.5);
    Path2D* path = Attach(kLine, {10.0f, 1.0f});
    // Half a second along kLine is x = 1, and Offset adds 10. The world block is checked with no
    // transform pass in between, so Update itself has to write both blocks.
    path->Update();
    EXPECT_FLOAT_EQ(path->Time, 0.5f);
    EXPECT_FLOAT_EQ(LocalOf(mObject).x, 11.0f);
    EXPECT_FLOAT_EQ(LocalOf(mObject).y, 1.0f);
    EXPECT_FLOAT_EQ(WorldOf(mObject).x, 11.0f);
    EXPECT_FLOAT_EQ(WorldOf(mObject).y, 1.0f);
}

// One step of a path: where it is after the step.
struct Step
{
    float time;
    int direction;
    float x;
};

// Calls Update once per entry and carries the path's state from one to the next, so a list has to
// describe consecutive steps. Only x is compared, as kShort stays at y = 0.
void ExpectSteps(Path2D& path, const ZGameObject* object, const std::vector<Step>& steps)
{
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        path.Update();
        EXPECT_FLOAT_EQ(path.Time, steps[i].time) << "step " << i + 1;
        EXPECT_EQ(path.Direction, steps[i].direction) << "step " << i + 1;
        EXPECT_FLOAT_EQ(LocalOf(object).x, steps[i].x) << "step " << i + 1;
    }
}

// Here x is twice the time. The steps of 0.25 used with it are exact in binary, so four of them
// land on 1.0 exactly and "at the end" can be told from "past the end".
const std::vector<PathPoint> kShort = {{0.0f, {0.0f, 0.0f}}, {1.0f, {2.0f, 0.0f}}};

TEST_F(PathTest, ALoopingPathShowsItsEndThenStartsAgain)
{
    const ScopedFrameTime dt(0.25);
    Path2D* path = Attach(kShort, {0.0f, 0.0f}, false);
    // In the fifth step Time reaches 1.25, the position is taken there as the last point, and only
    // then is Time set to 0. The 0.25 beyond the end is dropped, not carried into the next round.
    ExpectSteps(*path, mObject,
                {{0.25f, 1, 0.5f},
                 {0.5f, 1, 1.0f},
                 {0.75f, 1, 1.5f},
                 {1.0f, 1, 2.0f},  // at the end, not past it
                 {0.0f, 1, 2.0f},  // past it: the last point shows, the time wraps
                 {0.25f, 1, 0.5f}, // and the next step is back near the start
                 {0.5f, 1, 1.0f}});
}

TEST_F(PathTest, APingPongPathTurnsAfterEachEnd)
{
    const ScopedFrameTime dt(0.25);
    Path2D* path = Attach(kShort, {0.0f, 0.0f});
    // Time keeps its overshoot of 1.25 and counts down from there, so x stays at 2 for three
    // steps. The start has no such overshoot, as reaching 0 is enough to turn. A round trip takes
    // ten steps, 2.5 seconds for a path of 1 second.
    ExpectSteps(*path, mObject,
                {{0.25f, 1, 0.5f},
                 {0.5f, 1, 1.0f},
                 {0.75f, 1, 1.5f},
                 {1.0f, 1, 2.0f},
                 {1.25f, -1, 2.0f}, // one step's overshoot, then back
                 {1.0f, -1, 2.0f},
                 {0.75f, -1, 1.5f},
                 {0.5f, -1, 1.0f},
                 {0.25f, -1, 0.5f},
                 {0.0f, 1, 0.0f}, // 0 or below turns it forward
                 {0.25f, 1, 0.5f}});
}

TEST_F(PathTest, APingPongPathFacesTheWayItGoes)
{
    // What the enemies read: Evaluate a tenth of a second ahead in Direction.
    const ScopedFrameTime dt(0.25);
    Path2D* path = Attach(kShort, {0.0f, 0.0f});
    // The sign tells the way of travel: at 0.25 going forward it is 0.7 - 0.5 = 0.2, and at 0.75
    // going back it is 1.3 - 1.5 = -0.2. During the overshoot at 1.25 both lookups give the last
    // point and the difference is 0, so neither check is made there.
    auto ahead = [path]
    {
        return path->Evaluate(path->Time + static_cast<float>(path->Direction) * 0.1f).x -
               path->Evaluate(path->Time).x;
    };
    path->Update();
    EXPECT_GT(ahead(), 0.0f);
    for (int i = 0; i < 6; ++i)
        path->Update(); // turned at the end, now at 0.75 on the way back
    EXPECT_EQ(path->Direction, -1);
    EXPECT_LT(ahead(), 0.0f);
}

TEST_F(PathTest, AStoppedOrInactivePathLeavesTimeAndObjectAlone)
{
    const ScopedFrameTime dt(0.25);
    struct Flags
    {
        bool moving;
        bool active;
    };
    // The fourth combination, both flags true, is the moving case that other tests cover. Here a
    // single step that got through would already show, as Time 0.25 and x = 4.5.
    for (const Flags flags : {Flags{false, true}, Flags{true, false}, Flags{false, false}})
    {
        Path2D* path = Attach(kShort, {4.0f, 4.0f});
        path->Moving = flags.moving;
        path->mActive = flags.active;
        path->Update();
        EXPECT_EQ(path->Time, 0.0f) << "moving " << flags.moving << " active " << flags.active;
        EXPECT_FLOAT_EQ(LocalOf(mObject).x, 4.0f);
        // The walker is shared by the three passes, so the path is taken off and shut down before
        // the next one is attached.
        mObject->RemoveComponent(path)->Shutdown();
    }
}

TEST_F(PathTest, SwitchingMovingBackOnContinuesFromTheCurrentTime)
{
    const ScopedFrameTime dt(0.25);
    Path2D* path = Attach(kShort, {0.0f, 0.0f});
    path->Update();
    // The stopped step must not count: 0.25 + 0 + 0.25 gives 0.5 and x = 1. Time running on unseen
    // would give 0.75 and a jump to x = 1.5.
    path->Moving = false;
    path->Update();
    path->Moving = true;
    path->Update();
    EXPECT_FLOAT_EQ(path->Time, 0.5f);
    EXPECT_FLOAT_EQ(LocalOf(mObject).x, 1.0f);
}

TEST_F(PathTest, APathWithOnePointStandsAtItsPlace)
{
    const ScopedFrameTime dt(0.25);
    // Initialize gives a path without points one at time 0. Offset already holds the placed
    // position, so that point must add nothing to it, or the walker would jump on its first step.
    Path2D* path = Attach({}, {3.0f, -2.0f});
    ASSERT_EQ(path->Points.size(), 1u);
    EXPECT_EQ(path->Points[0].time, 0.0f);
    // The only point is at time 0, so a step of 0.25 already reaches beyond the path's end.
    // Several steps check that the position holds through whatever turning follows.
    for (int i = 0; i < 5; ++i)
    {
        path->Update();
        EXPECT_FLOAT_EQ(LocalOf(mObject).x, 3.0f);
        EXPECT_FLOAT_EQ(LocalOf(mObject).y, -2.0f);
    }
}

TEST_F(PathTest, APathLeftWithoutPointsDoesNothing)
{
    const ScopedFrameTime dt(0.25);
    Path2D* path = Attach(kShort, {3.0f, -2.0f});
    // Emptied after Initialize, so no point is put in its place. Update has to stop before it
    // looks for a last point, since reading one from an empty vector is undefined.
    path->Points.clear();
    path->Update();
    EXPECT_EQ(path->Time, 0.0f);
    EXPECT_FLOAT_EQ(LocalOf(mObject).x, 3.0f);
}

TEST_F(PathTest, ARebuiltPathCarriesTheObjectFromItsNewOffset)
{
    // What the enemy states do to walk an enemy somewhere.
    const ScopedFrameTime dt(0.5);
    Path2D* path = Attach(kShort, {1.0f, 1.0f});
    // Initialize is not run again, so the caller has to reset Time and Offset itself. Direction is
    // still 1 here because the path has not been stepped.
    path->Points.clear();
    path->Offset = {5.0f, 0.0f};
    path->Time = 0.0f;
    path->AddPoint(0.0f, {0.0f, 0.0f});
    path->AddPoint(3.0f, {-3.0f, 0.0f});
    // Half a second of a 3 second walk by -3 is -0.5, and 5 - 0.5 = 4.5. The y of 0 shows that
    // nothing of the first Offset, (1, 1), remains.
    path->Update();
    EXPECT_FLOAT_EQ(LocalOf(mObject).x, 4.5f);
    EXPECT_FLOAT_EQ(LocalOf(mObject).y, 0.0f);
}

// --- JSON ------------------------------------------------------------------

TEST(PathJson, ARoundTripKeepsThePointsAndPingPong)
{
    Path2D path;
    AddPoints(path, kBend);
    // True is the default, so only false can show that the value was written and read back.
    path.PingPong = false;
    json out;
    path.ToJson(out);
    EXPECT_EQ(out.at("PointArray").size(), 3u);
    EXPECT_EQ(out.at("PointArray")[1], (json{{"x", 2.0}, {"y", 2.0}, {"t", 1.0}}));

    Path2D read;
    // Goes through text rather than handing the JSON value over, so the numbers also have to
    // survive printing and parsing.
    read.FromJson(json::parse(out.dump()));
    EXPECT_FALSE(read.PingPong);
    ASSERT_EQ(read.Points.size(), kBend.size());
    for (std::size_t i = 0; i < kBend.size(); ++i)
    {
        EXPECT_EQ(read.Points[i].time, kBend[i].time);
        EXPECT_EQ(read.Points[i].position.x, kBend[i].position.x);
        EXPECT_EQ(read.Points[i].position.y, kBend[i].position.y);
    }
}

TEST(PathJson, AnEmptyPathWritesNullAndNullReadsAsNoPoints)
{
    const Path2D empty;
    json out;
    empty.ToJson(out);
    EXPECT_EQ(out, (json{{"PingPong", true}, {"PointArray", nullptr}}));

    // Reading does not add the point an empty path gets on an object; that happens in Initialize.
    Path2D read;
    read.FromJson(out);
    EXPECT_TRUE(read.Points.empty());
}

TEST(PathJson, FromJsonAppendsAndReadsBooleansAsNumbers)
{
    Path2D path;
    // Stays in front of the point that is read, so reading into a path already in use needs its
    // Points cleared first if the old ones are unwanted.
    path.AddPoint(0.0f, {9.0f, 9.0f});
    // json::array keeps the outer braces a list of one entry, while the inner pairs that begin
    // with a string become an object. The boolean `true` is accepted for x and reads as 1.
    path.FromJson(json{{"PingPong", true},
                       {"PointArray", json::array({{{"x", true}, {"y", 2}, {"t", 1.5}}})}});
    ASSERT_EQ(path.Points.size(), 2u);
    EXPECT_EQ(path.Points[0].position.x, 9.0f);
    EXPECT_EQ(path.Points[1].position.x, 1.0f);
    EXPECT_EQ(path.Points[1].position.y, 2.0f);
    EXPECT_EQ(path.Points[1].time, 1.5f);
}

struct JsonErrorCase
{
    const char* what;
    json in;
    // Only part of the text is compared, because the library puts its own error number in front of
    // the message.
    const char* message; // expected inside the error text
};

class PathJsonErrorTest : public ::testing::TestWithParam<JsonErrorCase>
{
};

// The exception is caught by hand so that its text can be checked as well. json::exception is the
// base of both the wrong type and the missing key errors.
TEST_P(PathJsonErrorTest, Throws)
{
    const JsonErrorCase& c = GetParam();
    Path2D path;
    try
    {
        path.FromJson(c.in);
        ADD_FAILURE() << c.what << ": no error";
    }
    catch (const json::exception& error)
    {
        EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
            << c.what << ": " << error.what();
    }
}

// A valid point in itself, so that using it in place of the array leaves the container's type as
// the only mistake.
const json kPoint = {{"x", 1}, {"y", 2}, {"t", 3}};

// Each entry breaks one thing and leaves the rest readable, so the message can only come from that
// fault. Unlike a coordinate, which takes a boolean as a number, PingPong does not take a number
// as a boolean. For missing keys the key's name is enough to look for.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathJsonErrorTest,
    ::testing::Values(
        JsonErrorCase{"PingPong a number",
                      {{"PingPong", 1}, {"PointArray", nullptr}},
                      "type must be boolean, but is number"},
        JsonErrorCase{"PingPong a string",
                      {{"PingPong", "yes"}, {"PointArray", nullptr}},
                      "type must be boolean, but is string"},
        JsonErrorCase{
            "a point coordinate a string",
            {{"PingPong", true}, {"PointArray", json::array({{{"x", "1"}, {"y", 2}, {"t", 3}}})}},
            "type must be number, but is string"},
        JsonErrorCase{"PointArray an object",
                      {{"PingPong", true}, {"PointArray", kPoint}},
                      "type must be array, but is object"},
        JsonErrorCase{"PointArray missing", {{"PingPong", true}}, "PointArray"},
        JsonErrorCase{"PingPong missing", {{"PointArray", nullptr}}, "PingPong"},
        JsonErrorCase{"a point without t",
                      {{"PingPong", true}, {"PointArray", json::array({{{"x", 1}, {"y", 2}}})}},
                      "'t'"}));

// --- from a level ------------------------------------------------------------

using PathLevelTest = WorldFixture;

TEST_F(PathLevelTest, AnEntryWithANullPointArrayStandsAtItsPlacedPosition)
{
    // The level names its component by the ".type" text, so a creator has to be registered before
    // the level is read.
    RegisterCreator<Path2D>(*Factory::GetInstance());
    const json walker = {
        {".name", "Walker"},
        {".Obj:", nullptr},
        {"Position", {{"x", 6}, {"y", -1.5}}},
        {"Scale", {{"x", 1}, {"y", 1}}},
        {"Orientation", 0},
        {"Z-Order", 0},
        {"comps",
         json::array({{{".type", "Path2D"}, {"PingPong", false}, {"PointArray", nullptr}}})},
        {"children", nullptr}};
    const json level = {{"..Spaces", json::array({{{".name", "Main"},
                                                   {"Position", {{"x", 0}, {"y", 0}}},
                                                   {"Scale", {{"x", 1}, {"y", 1}}},
                                                   {"Orientation", 0},
                                                   {"Z-Order", 0},
                                                   {"comps", json::array()},
                                                   {"children", json::array({walker})}}})}};
    std::istringstream in(level.dump());
    ASSERT_TRUE(gObjectManager.ReadLevel(in, "path.json"));

    ZGameObject* object = gObjectManager.FindByName("Walker_1");
    ASSERT_NE(object, nullptr);
    auto* path = object->GetExactComponent<Path2D>();
    ASSERT_NE(path, nullptr);
    // The null array leaves no points, so the single one found here was added by Initialize during
    // loading. It works with Offset, taken from the entry's Position, to hold the object in place.
    ASSERT_EQ(path->Points.size(), 1u);
    EXPECT_EQ(path->Points[0].time, 0.0f);
    EXPECT_FLOAT_EQ(path->Offset.x, 6.0f);
    EXPECT_FLOAT_EQ(path->Offset.y, -1.5f);

    const ScopedFrameTime dt(1.0 / 60.0);
    // PingPong is false in this entry, so the two ticks go through the looping rule: the first
    // passes the only point's time of 0, and the second follows the wrap.
    AnimatorMGR::GetInstance()->Update();
    AnimatorMGR::GetInstance()->Update();
    EXPECT_FLOAT_EQ(LocalOf(object).x, 6.0f);
    EXPECT_FLOAT_EQ(LocalOf(object).y, -1.5f);
}
} // namespace
