/*
 * Checks a Guide, which eases toward one point of a path and heads for the next once the player
 * stands on it. Attaching the guide is the moment it looks up the path object, its Path2D and the
 * player, so tests build those first and add the guide last. The tests then call Update themselves
 * and refresh world transforms by hand, since no world update runs here. Path points count from
 * the path object's position, so (10, 0) on "Trail" at (5, 1) is the target (15, 1).
 */
#include "game/Guide.h"

#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "game/AnimatorMGR.h"
#include "game/Path2D.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using nlohmann::json;

namespace
{
Vec2 LocalOf(const ZGameObject* object)
{
    return {object->mTransform->mLocal.positionX, object->mTransform->mLocal.positionY};
}

// Refreshes the world transform along with the local one, so code that reads world positions sees
// the move at once.
void Place(ZGameObject* object, Vec2 position)
{
    object->mTransform->mLocal.positionX = position.x;
    object->mTransform->mLocal.positionY = position.y;
    object->UpdateWorldTransform();
}

// A space with a path object "Trail" at (5, 1) carrying a Path2D, a guide
// object at the origin and, when asked for, the player "player_1".
class GuideTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        mSpace = NewSpace("Main");
        mTrail = ChildOf(mSpace, "Trail");
        Place(mTrail, {5.0f, 1.0f});
        mGuideObject = ChildOf(mSpace, "Wisp");
    }

    // Points get the times 0, 1, 2 and so on in list order. Call it before AddGuide, or the guide
    // finds no path.
    Path2D* AddPath(const std::vector<Vec2>& positions)
    {
        auto path = std::make_unique<Path2D>();
        float time = 0.0f;
        for (const Vec2 position : positions)
            path->AddPoint(time++, position);
        return static_cast<Path2D*>(mTrail->AddComponent(std::move(path)));
    }

    // Starts the player far from every target, so it does not count as having caught up until a
    // test moves it. Call it before AddGuide.
    void AddPlayer()
    {
        mPlayer = ChildOf(mSpace, "player_1");
        Place(mPlayer, {-50.0f, -50.0f});
    }

    // The name is set before attaching because the search for the path runs then.
    Guide* AddGuide(const std::string& pathName = "Trail")
    {
        auto guide = std::make_unique<Guide>();
        guide->PathObjectName = pathName;
        return static_cast<Guide*>(mGuideObject->AddComponent(std::move(guide)));
    }

    // Runs the guide until it stands still (or 500 steps), keeping its world
    // block up to date as the world update would.
    void Settle(Guide* guide)
    {
        // Exact equality works because the guide stops moving altogether near its target. Covering
        // the 15 units to (15, 1) takes about 63 steps, as each leaves nine tenths of the
        // distance, so 500 is ample. A step that picks a new target must also move, or this would
        // return at once.
        for (int i = 0; i < 500; ++i)
        {
            const Vec2 before = LocalOf(mGuideObject);
            guide->Update();
            mGuideObject->UpdateWorldTransform();
            const Vec2 after = LocalOf(mGuideObject);
            if (before.x == after.x && before.y == after.y)
                return;
        }
        ADD_FAILURE() << "the guide never settled";
    }

    // Puts the player exactly on the guide.
    void PlayerOnGuide()
    {
        // Uses the world position, which Settle keeps current. Needs AddPlayer first, as mPlayer
        // is null otherwise.
        const Transform& world = mGuideObject->mTransform->mWorld;
        Place(mPlayer, {world.positionX, world.positionY});
    }

    // The tolerance equals the distance at which the guide stands still, since it halts just short
    // of its target.
    static void ExpectNear(Vec2 at, Vec2 expected, const std::string& what)
    {
        EXPECT_NEAR(at.x, expected.x, 0.02f) << what;
        EXPECT_NEAR(at.y, expected.y, 0.02f) << what;
    }

    ZGameObject* mSpace = nullptr;
    ZGameObject* mTrail = nullptr;
    ZGameObject* mGuideObject = nullptr;
    ZGameObject* mPlayer = nullptr;
};

TEST_F(GuideTest, InitializeFindsThePathAndThePlayerAndStopsThePath)
{
    Path2D* path = AddPath({{0.0f, 0.0f}, {10.0f, 0.0f}});
    AddPlayer();
    Guide* guide = AddGuide();
    EXPECT_EQ(guide->PathObject, mTrail);
    EXPECT_EQ(guide->TargetPath, path);
    EXPECT_EQ(guide->Player, mPlayer);
    EXPECT_EQ(guide->CurrentIndex, 0);
    // The guide only borrows the points, so the path must not go on moving its own object.
    EXPECT_FALSE(path->Moving);
    const auto& listed = AnimatorMGR::GetInstance()->mTickedList;
    // Counted rather than searched for, so a second registration would fail too.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), guide), 1);
}

TEST_F(GuideTest, ItEasesATenthOfTheWayPerStepTowardTheNextPoint)
{
    AddPath({{0.0f, 0.0f}, {10.0f, 0.0f}});
    Guide* guide = AddGuide();
    guide->Update();
    // The target is the second point plus the path object's position, (15, 1).
    EXPECT_FLOAT_EQ(LocalOf(mGuideObject).x, 1.5f);
    EXPECT_FLOAT_EQ(LocalOf(mGuideObject).y, 0.1f);
    guide->Update();
    // The rest of the way shrinks with each step: 13.5 units remain, a tenth is 1.35, and x
    // becomes 2.85.
    EXPECT_FLOAT_EQ(LocalOf(mGuideObject).x, 1.5f + 0.1f * (15.0f - 1.5f));
}

TEST_F(GuideTest, CloserThanTwoHundredthsItStandsStill)
{
    AddPath({{0.0f, 0.0f}, {10.0f, 0.0f}});
    Guide* guide = AddGuide();
    // 0.015 short of the target at x = 15, so under the limit of 0.02. One more easing step would
    // give 14.9865.
    Place(mGuideObject, {14.985f, 1.0f});
    guide->Update();
    EXPECT_FLOAT_EQ(LocalOf(mGuideObject).x, 14.985f);
}

// CurrentIndex is the point before the target: 0 means heading for the second point. When the
// player catches up it becomes 1, and the target wraps round to the first point, (5, 1).
TEST_F(GuideTest, WithTwoPointsItGoesOnEachTimeThePlayerCatchesUp)
{
    AddPath({{0.0f, 0.0f}, {10.0f, 0.0f}});
    AddPlayer();
    Guide* guide = AddGuide();

    Settle(guide);
    ExpectNear(LocalOf(mGuideObject), {15.0f, 1.0f}, "first: the second point");
    EXPECT_EQ(guide->CurrentIndex, 0);

    PlayerOnGuide();
    Settle(guide);
    EXPECT_EQ(guide->CurrentIndex, 1);
    ExpectNear(LocalOf(mGuideObject), {5.0f, 1.0f}, "then the first point");

    PlayerOnGuide();
    Settle(guide);
    EXPECT_EQ(guide->CurrentIndex, 0);
    ExpectNear(LocalOf(mGuideObject), {15.0f, 1.0f}, "then the second again");
}

TEST_F(GuideTest, WithThreePointsTheTargetsGoRoundInOrder)
{
    AddPath({{0.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 4.0f}});
    AddPlayer();
    Guide* guide = AddGuide();
    // The points lie at (5, 1), (9, 1) and (9, 5) in the space. The guide starts toward the
    // second, so the third comes next, then the first, and the fourth catch-up repeats the first.
    const std::vector<Vec2> targets = {{9.0f, 5.0f}, {5.0f, 1.0f}, {9.0f, 1.0f}, {9.0f, 5.0f}};
    Settle(guide);
    ExpectNear(LocalOf(mGuideObject), {9.0f, 1.0f}, "start");
    for (std::size_t i = 0; i < targets.size(); ++i)
    {
        PlayerOnGuide();
        Settle(guide);
        ExpectNear(LocalOf(mGuideObject), targets[i], "target " + std::to_string(i + 1));
    }
}

TEST_F(GuideTest, APlayerFurtherThanAHundredthDoesNotCount)
{
    AddPath({{0.0f, 0.0f}, {10.0f, 0.0f}});
    AddPlayer();
    Guide* guide = AddGuide();
    Settle(guide);
    const Transform& world = mGuideObject->mTransform->mWorld;
    // Just outside the catch-up distance of 0.01, so the index must not advance.
    Place(mPlayer, {world.positionX + 0.011f, world.positionY});
    guide->Update();
    EXPECT_EQ(guide->CurrentIndex, 0);
}

TEST_F(GuideTest, WithoutThePlayerItSettlesOnItsFirstTarget)
{
    AddPath({{0.0f, 0.0f}, {10.0f, 0.0f}});
    Guide* guide = AddGuide();
    EXPECT_EQ(guide->Player, nullptr);
    Settle(guide);
    // The second run shows that reaching the target alone does not move the guide on.
    Settle(guide);
    EXPECT_EQ(guide->CurrentIndex, 0);
    ExpectNear(LocalOf(mGuideObject), {15.0f, 1.0f}, "first target");
}

// With a single point there is no next one to head for. That point lies at (5, 1), so any easing
// at all would take the guide off the origin.
TEST_F(GuideTest, APathOfOnePointLeavesTheGuideAlone)
{
    AddPath({}); // Initialize gives it the one point (0, (0, 0))
    AddPlayer();
    Guide* guide = AddGuide();
    ASSERT_NE(guide->TargetPath, nullptr);
    guide->Update();
    EXPECT_EQ(LocalOf(mGuideObject).x, 0.0f);
    EXPECT_EQ(LocalOf(mGuideObject).y, 0.0f);
}

// One way for the lookup to fail, with the exact output it must give, newline included.
struct MissingCase
{
    const char* what;
    const char* pathName;
    bool trailHasPath;
    const char* printed;
};

class GuideMissingTest : public GuideTest, public ::testing::WithParamInterface<MissingCase>
{
};

TEST_P(GuideMissingTest, PrintsALineAndStaysIdle)
{
    const MissingCase& c = GetParam();
    // Where the name is the problem the path does exist, so the name alone makes the lookup fail.
    if (c.trailHasPath)
        AddPath({{0.0f, 0.0f}, {10.0f, 0.0f}});
    AddPlayer();
    // Starts right before AddGuide because the message is printed while the guide is being
    // attached.
    testing::internal::CaptureStdout();
    Guide* guide = AddGuide(c.pathName);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.what;
    EXPECT_EQ(guide->TargetPath, nullptr) << c.what;
    guide->Update();
    EXPECT_EQ(LocalOf(mGuideObject).x, 0.0f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GuideMissingTest,
    ::testing::Values(MissingCase{"no such object", "Nowhere", true,
                                  "Guide: coultn' find path opbject\n"},
                      MissingCase{"an empty name", "", true, "Guide: coultn' find path opbject\n"},
                      MissingCase{"an object without a path", "Trail", false,
                                  "Guide: Can't find the path component on object\n"}));

// "Faraway" has a path and the right name, so being in another space is the only reason it is not
// found.
TEST_F(GuideTest, OnlyTheGuidesOwnSpaceIsSearched)
{
    ZGameObject* otherSpace = NewSpace("Other");
    ZGameObject* elsewhere = ChildOf(otherSpace, "Faraway");
    elsewhere->AddComponent(std::make_unique<Path2D>());
    testing::internal::CaptureStdout();
    Guide* guide = AddGuide("Faraway");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Guide: coultn' find path opbject\n");
    EXPECT_EQ(guide->PathObject, nullptr);
}

// Needs no world, as the guide has no owner here. A value of the wrong type and a missing key must
// both throw rather than leave a name unset.
TEST(GuideJson, ARoundTripKeepsTheName)
{
    Guide guide;
    guide.PathObjectName = "Trail_2";
    json out;
    guide.ToJson(out);
    EXPECT_EQ(out, (json{{"PathObjectName", "Trail_2"}}));

    Guide read;
    read.FromJson(out);
    EXPECT_EQ(read.PathObjectName, "Trail_2");
    EXPECT_THROW(read.FromJson(json{{"PathObjectName", 3}}), json::type_error);
    EXPECT_THROW(read.FromJson(json::object()), json::out_of_range);
}
} // namespace
