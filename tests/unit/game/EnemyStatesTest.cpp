// The enemy's states step by step at a fixed frame time of 1/64 s: the patrol
// and its idles, the walk to a noise and back, the stun, the scare with the
// hand light, doors, the play-test keys, and where a scare goes back to.
#include "game/EnemyStates.h"

#include "core/Random.h"
#include "game/Door.h"
#include "game/EnemyBehavior.h"
#include "game/GameManager.h"
#include "game/Path2D.h"
#include "graphics/Camera.h"
#include "graphics/Lighting.h"
#include "graphics/Renderable.h"
#include "support/EnemyFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{
constexpr int kPerSecond = 64; // steps of kStep in one second
constexpr int kScancodeH = 11;
constexpr int kScancodeK = 14;

// The hand light as the game's archetype has it: a Lighting of radius 10.
const char* const kHandLightArchetype = R"({"..Main": {".name": "HandLight", "Orientation": 0.0,
    "Position": {"x": 0.0, "y": 0.0}, "Scale": {"x": 20.0, "y": 20.0}, "Z-Order": 0.0,
    "children": null,
    "comps": [{".type": "TransformComp", "position": {"x": 0.0, "y": 0.0}, "rotation": 0.0,
               "scale": {"x": 20.0, "y": 20.0}},
              {".type": "Lighting", "radius": 10.0}]}})";

bool LoopsOn(const SpineSkeletonComp& skeleton, int track)
{
    const spine::TrackEntry* entry = skeleton.mAnimationState->GetCurrent(track);
    return entry != nullptr && entry->GetLoop();
}
} // namespace

class EnemyStatesTest : public EnemyFixture
{
protected:
    void SetUp() override
    {
        EnemyFixture::SetUp();
        std::filesystem::create_directory_symlink(RepositoryData() / "Sprites",
                                                  mScratch.Path() / "Data" / "Sprites");
        mScratch.Write("Data/Archtypes/lights.json", kHandLightArchetype);
    }

    ZGameObject* MakeDoor(Vec2 at, Vec2 scale)
    {
        ZGameObject* door = ChildOf(mSpace, "Door");
        Place(door, at, scale);
        door->AddComponent(std::make_unique<Door>());
        return door;
    }

    // Steps while `state` is current: the number of its updates (the last
    // step, which leaves it, is not one).
    int UpdatesIn(const Enemy& enemy, const State& state, int limit = 2000)
    {
        int steps = 0;
        while (enemy.Current() == &state && steps < limit)
        {
            Step();
            ++steps;
        }
        return steps - 1;
    }

    // Steps until `state` is current; how many steps that took (-1: never).
    int StepsUntil(const Enemy& enemy, const State& state, int limit = 2000)
    {
        for (int steps = 0; steps < limit; ++steps)
        {
            if (enemy.Current() == &state)
                return steps;
            Step();
        }
        return -1;
    }

    // The player walks out of every cone, or back to where it started.
    void PlayerAway() { Place(mPlayer, {60.0f, 0.0f}); }
    void PlayerBack() { Place(mPlayer, {0.0f, 0.0f}); }

    std::size_t HandLightsInSpace() const { return CountNamed("HandLight"); }
};

// --- the patrol ---------------------------------------------------------------------------

struct IdleCase
{
    const char* name;
    unsigned seed; // drawn from right before WalkPath is entered
    bool helmet;
    std::vector<PathPoint> points;
    const char* animation;
};

std::ostream& operator<<(std::ostream& out, const IdleCase& c)
{
    return out << c.name;
}

class EnemyIdleTest : public EnemyStatesTest, public ::testing::WithParamInterface<IdleCase>
{
};

TEST_P(EnemyIdleTest, APathThatMovesWalksOtherwiseTheDrawPicksAnIdle)
{
    const IdleCase& c = GetParam();
    const Enemy enemy = MakeEnemy({.at = {-40.0f, 0.0f}, .helmet = c.helmet, .points = c.points});
    SeedRand(c.seed);
    Step();
    ASSERT_EQ(enemy.Current(), &enemy.behavior->WalkPath);
    EXPECT_EQ(AnimationOn(*enemy.skeleton, 0), c.animation);
    EXPECT_TRUE(LoopsOn(*enemy.skeleton, 0));
    EXPECT_FLOAT_EQ(enemy.skeleton->mOffsetY, -2.0f);
}

INSTANTIATE_TEST_SUITE_P(
    EnemyStates, EnemyIdleTest,
    ::testing::Values(
        // Seed 1 draws 41 (odd), seed 0 draws 38 (even).
        IdleCase{"OddBreathes", 1, false, {}, "Idle_Breathe"},
        IdleCase{"EvenDances", 0, false, {}, "Idle_Dancing"},
        IdleCase{"HelmetAlwaysBreathes", 0, true, {}, "Idle_Breathe"},
        IdleCase{"SecondPointAtXZero",
                 0,
                 false,
                 {{0.0f, {0.0f, 0.0f}}, {2.0f, {0.0f, 3.0f}}},
                 "Idle_Dancing"},
        IdleCase{"MovingPath", 0, false, {{0.0f, {0.0f, 0.0f}}, {2.0f, {-3.0f, 0.0f}}}, "Walk"}),
    [](const ::testing::TestParamInfo<IdleCase>& param) { return std::string(param.param.name); });

TEST_F(EnemyStatesTest, AWalkingEnemyFacesItsWayAndATurnOpensTheDoorsAgain)
{
    const Enemy enemy = MakeEnemy(
        {.at = {-40.0f, 0.0f}, .flip = -1, .points = {{0.0f, {0.0f, 0.0f}}, {1.0f, {2.0f, 0.0f}}}});
    StepN(3);
    EXPECT_EQ(enemy.Facing(), 1);
    EXPECT_GT(enemy.Position().x, -40.0f);
    EXPECT_EQ(enemy.behavior->ReturnState, nullptr);

    // Past its end the ping-pong path comes back.
    StepN(kPerSecond);
    EXPECT_EQ(enemy.path->Direction, -1);
    EXPECT_EQ(enemy.Facing(), -1);
    EXPECT_EQ(enemy.behavior->ReturnState, &enemy.behavior->WalkPath);
    EXPECT_EQ(enemy.behavior->WalkPath.PathDirection, -1);
}

// --- a noise ---------------------------------------------------------------------------

TEST_F(EnemyStatesTest, ANoiseIsTurnedToWalkedToWaitedAtAndWalkedBackFrom)
{
    // Facing left, the noise 5 units to its right (and higher: the walk is
    // horizontal only).
    const Enemy enemy = MakeEnemy({.at = {-40.0f, 0.0f}, .flip = -1});
    EnemyBehavior& e = *enemy.behavior;
    Step();
    e.HeardNoise = true;
    e.NoisePosition = {-35.0f, 2.0f};
    Step();
    EXPECT_EQ(enemy.Current(), &e.WalkPath); // the turn is asked for
    Step();

    // The turn: "Alert" at 0.8 while the clock, which advances by its fixed
    // 1/60 and by the frame time, passes 2: 62 updates, about one second.
    ASSERT_EQ(enemy.Current(), &e.Flip);
    EXPECT_EQ(enemy.Facing(), 1);
    EXPECT_EQ(AnimationOn(*enemy.skeleton, 0), "Alert");
    EXPECT_FLOAT_EQ(enemy.skeleton->mAnimationState->GetCurrent(0)->GetTimeScale(), 0.8f);
    EXPECT_FLOAT_EQ(e.Flip.Duration, 2.0f);
    EXPECT_EQ(e.Flip.SavedFacing, -1);
    EXPECT_EQ(UpdatesIn(enemy, e.Flip), 62);

    // Setting off: the old facing is back and a path 5 units right is laid.
    ASSERT_EQ(enemy.Current(), &e.GoToSound);
    EXPECT_FALSE(e.HeardNoise);
    EXPECT_EQ(enemy.Facing(), -1);
    EXPECT_EQ(e.SavedFacing, -1);
    EXPECT_EQ(AnimationOn(*enemy.skeleton, 0), "Walk");
    ASSERT_EQ(enemy.path->Points.size(), 2u);
    EXPECT_FLOAT_EQ(enemy.path->Points[1].time, 3.0f);
    EXPECT_FLOAT_EQ(enemy.path->Points[1].position.x, 5.0f);
    EXPECT_FLOAT_EQ(enemy.path->Points[1].position.y, 0.0f);
    EXPECT_FLOAT_EQ(enemy.path->Offset.x, -40.0f);
    EXPECT_EQ(UpdatesIn(enemy, e.GoToSound), 1);
    EXPECT_TRUE(e.WalkingToNoise);

    // The walk there: about 3 s, facing right, stopping within 0.1 of it.
    ASSERT_EQ(enemy.Current(), &e.WalkPath);
    EXPECT_EQ(AnimationOn(*enemy.skeleton, 0), "Walk");
    const int walking = UpdatesIn(enemy, e.WalkPath);
    EXPECT_GT(walking, 2.9 * kPerSecond);
    EXPECT_LE(walking, 3 * kPerSecond);
    ASSERT_EQ(enemy.Current(), &e.StayAlert);
    EXPECT_EQ(enemy.Facing(), 1);
    EXPECT_NEAR(enemy.Position().x, -35.0f, 0.1f);
    EXPECT_FLOAT_EQ(enemy.Position().y, 0.0f);

    // The wait: 4 s breathing, then home.
    EXPECT_EQ(AnimationOn(*enemy.skeleton, 0), "Idle_Breathe");
    EXPECT_TRUE(e.ReturningHome);
    EXPECT_FALSE(enemy.path->Moving);
    EXPECT_EQ(UpdatesIn(enemy, e.StayAlert), 4 * kPerSecond);
    EXPECT_FALSE(e.WalkingToNoise);

    // The walk back, and the patrol and the old facing restored at the post.
    ASSERT_EQ(enemy.Current(), &e.WalkPath);
    int back = 0;
    while (e.ReturningHome && back < 10 * kPerSecond)
    {
        Step();
        ++back;
        if (e.ReturningHome)
        {
            EXPECT_EQ(enemy.Facing(), -1);
        }
    }
    EXPECT_GT(back, 2.9 * kPerSecond);
    EXPECT_LE(back, 3 * kPerSecond + 1);
    EXPECT_EQ(enemy.Facing(), -1);
    ASSERT_EQ(enemy.path->Points.size(), e.PatrolPoints.size());
    EXPECT_FLOAT_EQ(enemy.path->Offset.x, -40.0f);
    // The idle is drawn again: 6334, even.
    EXPECT_EQ(AnimationOn(*enemy.skeleton, 0), "Idle_Dancing");
    StepN(3);
    EXPECT_FLOAT_EQ(enemy.Position().x, -40.0f);
    EXPECT_FLOAT_EQ(enemy.Position().y, 0.0f);
    EXPECT_EQ(enemy.Current(), &e.WalkPath);
}

// --- the stun --------------------------------------------------------------------------------

TEST_F(EnemyStatesTest, AStunnedEnemyTurnsToThePlayerThenResumesWithItsOldFacingTwice)
{
    // Facing away from the player, too far from it to see it when turned.
    const Enemy enemy = MakeEnemy({.at = {-20.0f, 0.0f}, .helmet = true, .flip = -1});
    EnemyBehavior& e = *enemy.behavior;
    Step();
    for (int hit = 0; hit < 2; ++hit)
    {
        e.OnHit();
        Step();
        ASSERT_EQ(enemy.Current(), &e.TochoEnemy) << "hit " << hit;
        EXPECT_EQ(AnimationOn(*enemy.skeleton, 0), "Klonk");
        EXPECT_FALSE(LoopsOn(*enemy.skeleton, 0));
        EXPECT_FALSE(enemy.path->Moving);
        EXPECT_EQ(e.SavedFacing, -1);
        EXPECT_EQ(UpdatesIn(enemy, e.TochoEnemy), 3 * kPerSecond / 2);

        ASSERT_EQ(enemy.Current(), &e.TochoAlert);
        EXPECT_EQ(enemy.Facing(), 1);
        EXPECT_EQ(AnimationOn(*enemy.skeleton, 0), "Alert");
        EXPECT_FALSE(LoopsOn(*enemy.skeleton, 0));
        EXPECT_EQ(UpdatesIn(enemy, e.TochoAlert), 7 * kPerSecond / 2);

        EXPECT_EQ(enemy.Current(), &e.WalkPath);
        EXPECT_EQ(enemy.Facing(), -1);
        EXPECT_TRUE(enemy.path->Moving);
        EXPECT_EQ(e.TochoEnemy.Timer, 0.0f);
        EXPECT_EQ(e.TochoAlert.Timer, 0.0f);
    }
}

TEST_F(EnemyStatesTest, TheStunEndsFacingThePlayer)
{
    struct Case
    {
        float x; // the player stands at 0, out of reach of every cone
        int flip;
        int facingAfter;
    };
    const std::vector<Case> cases{{-20.0f, 1, 1}, {-20.0f, -1, 1}, {20.0f, -1, -1}, {20.0f, 1, -1}};
    for (const Case& c : cases)
    {
        const Enemy enemy = MakeEnemy({.at = {c.x, 0.0f}, .helmet = true, .flip = c.flip});
        Step();
        enemy.behavior->OnHit();
        Step();
        UpdatesIn(enemy, enemy.behavior->TochoEnemy);
        EXPECT_EQ(enemy.Facing(), c.facingAfter) << "at " << c.x << " facing " << c.flip;
    }
}

// --- the scare -------------------------------------------------------------------------------

TEST_F(EnemyStatesTest, AScareTakesOutTheHandLightLooksAroundAndReturnsTwice)
{
    // A camera gives the space its mask space, where the hand light shines.
    ChildOf(mSpace, "Cam")->AddComponent(std::make_unique<Camera>());
    const Enemy enemy = MakeEnemy({.helmet = true});
    EnemyBehavior& e = *enemy.behavior;
    Step();
    EXPECT_EQ(e.Machine.mNext, &e.Scared); // seen in the dark

    for (int scare = 0; scare < 2; ++scare)
    {
        PlayerAway();
        Step();
        ASSERT_EQ(enemy.Current(), &e.Scared) << "scare " << scare;
        EXPECT_EQ(e.ReturnState, &e.WalkPath);
        EXPECT_EQ(AnimationOn(*enemy.skeleton, 0), "Alert");
        EXPECT_FALSE(enemy.path->Moving);
        EXPECT_FALSE(e.Hittable);

        StepN(kPerSecond - 1);
        EXPECT_EQ(AnimationOn(*enemy.skeleton, 0), "Alert");
        Step(); // 1 s
        EXPECT_EQ(AnimationOn(*enemy.skeleton, 0), "Taking_Out_Handlight");
        EXPECT_FALSE(LoopsOn(*enemy.skeleton, 0));

        StepN(kPerSecond - 1);
        EXPECT_EQ(AnimationOn(*enemy.skeleton, 1), "");
        Step(); // 2 s
        EXPECT_EQ(AnimationOn(*enemy.skeleton, 1), "Handlight_ON");
        EXPECT_TRUE(LoopsOn(*enemy.skeleton, 1));
        ZGameObject* light = e.HandLight;
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(HandLightsInSpace(), 1u);
        EXPECT_TRUE(light->mActive);
        const auto* lighting = light->GetExactComponent<Lighting>();
        ASSERT_NE(lighting, nullptr);
        EXPECT_FLOAT_EQ(lighting->mRadius, 20.0f);
        EXPECT_FLOAT_EQ(light->mTransform->mLocal.scaleX, 30.0f);
        EXPECT_FLOAT_EQ(light->mTransform->mLocal.scaleY, 30.0f);
        ASSERT_NE(lighting->mLightRenderable, nullptr);
        EXPECT_TRUE(lighting->mLightRenderable->mVisible);
        // Lit at the enemy, not at the archetype's place, the origin, where
        // the player stood before it left.
        EXPECT_FLOAT_EQ(light->mTransform->mWorld.positionX, -5.0f);

        // Looking around for 2 s with the light at hand, unhittable.
        Step();
        ASSERT_EQ(enemy.Current(), &e.Observe);
        EXPECT_EQ(AnimationOn(*enemy.skeleton, 0), "Idle_Breathe");
        EXPECT_FALSE(e.NoticedInDark);
        EXPECT_FALSE(e.Hittable);
        EXPECT_FLOAT_EQ(light->mTransform->mLocal.positionX, -5.0f);
        EXPECT_EQ(UpdatesIn(enemy, e.Observe), 2 * kPerSecond);

        ASSERT_EQ(enemy.Current(), &e.WalkPath);
        EXPECT_TRUE(e.Hittable);
        EXPECT_EQ(e.ReturnState, nullptr);
        EXPECT_EQ(AnimationOn(*enemy.skeleton, 1), "");
        EXPECT_FALSE(light->mActive);
        EXPECT_FALSE(lighting->mLightRenderable->mVisible);
        EXPECT_TRUE(enemy.path->Moving);
        EXPECT_FALSE(Restarting());

        // Back in view: the same again.
        PlayerBack();
        Step();
        EXPECT_EQ(e.Machine.mNext, &e.Scared);
    }
}

TEST_F(EnemyStatesTest, AScareWithoutAMaskSpaceOrAHandLightGoesOn)
{
    std::filesystem::remove(mScratch.Path() / "Data/Archtypes/lights.json");
    const Enemy noArchetype = MakeEnemy({.helmet = true});
    StepN(2);
    PlayerAway();
    ASSERT_EQ(noArchetype.Current(), &noArchetype.behavior->Scared);
    EXPECT_EQ(UpdatesIn(noArchetype, noArchetype.behavior->Scared), 2 * kPerSecond);
    EXPECT_EQ(noArchetype.behavior->HandLight, nullptr);
    EXPECT_EQ(UpdatesIn(noArchetype, noArchetype.behavior->Observe), 2 * kPerSecond);
    EXPECT_EQ(noArchetype.Current(), &noArchetype.behavior->WalkPath);

    // With the archetype but no camera, the light has nothing in a mask.
    mScratch.Write("Data/Archtypes/lights.json", kHandLightArchetype);
    PlayerBack();
    const Enemy noMask = MakeEnemy({.at = {-6.0f, 0.0f}, .helmet = true});
    StepN(2);
    PlayerAway();
    UpdatesIn(noMask, noMask.behavior->Scared);
    ASSERT_NE(noMask.behavior->HandLight, nullptr);
    const auto* lighting = noMask.behavior->HandLight->GetExactComponent<Lighting>();
    ASSERT_NE(lighting, nullptr);
    EXPECT_EQ(lighting->mLightRenderable, nullptr);
    EXPECT_EQ(UpdatesIn(noMask, noMask.behavior->Observe), 2 * kPerSecond);
    EXPECT_FALSE(noMask.behavior->HandLight->mActive);
}

TEST_F(EnemyStatesTest, AScareBegunWhileLookingAroundEndsInThePatrol)
{
    // A long cone: the player stands in view but out of the hand light's
    // reach (0.65 x (40 + 10) = 32.5), so it is seen in the dark again.
    const Enemy enemy = MakeEnemy({.at = {-36.0f, 0.0f}, .helmet = true, .coneRange = 40.0f});
    EnemyBehavior& e = *enemy.behavior;
    Step();
    // The end of the first scare lets it be seen again at once, with the
    // first scare's return state kept.
    ASSERT_GE(StepsUntil(enemy, e.Observe), 0);
    EXPECT_EQ(e.Machine.mNext, &e.Scared);
    EXPECT_EQ(e.ReturnState, &e.WalkPath);
    EXPECT_FALSE(Restarting());
    PlayerAway();
    Step();
    ASSERT_EQ(enemy.Current(), &e.Scared);
    EXPECT_EQ(e.ReturnState, nullptr); // cleared as Observe was left

    ASSERT_GE(StepsUntil(enemy, e.Observe), 0);
    EXPECT_EQ(UpdatesIn(enemy, e.Observe), 2 * kPerSecond);
    EXPECT_EQ(enemy.Current(), &e.WalkPath);
    EXPECT_TRUE(e.Hittable);
    StepN(3 * kPerSecond);
    EXPECT_EQ(enemy.Current(), &e.WalkPath);
}

// A slow walk to the left, so the path keeps its direction: facing away from
// the player, who stands 5 units to the right.
const std::vector<PathPoint> kSlowWalkLeft{{0.0f, {0.0f, 0.0f}}, {100.0f, {-1.0f, 0.0f}}};

TEST_F(EnemyStatesTest, AScareWhileTurningToANoiseGoesBackToSettingOff)
{
    const Enemy enemy = MakeEnemy({.helmet = true, .flip = -1, .points = kSlowWalkLeft});
    EnemyBehavior& e = *enemy.behavior;
    StepN(2);
    ASSERT_EQ(enemy.Facing(), -1);
    ASSERT_FALSE(e.NoticedInDark);
    e.HeardNoise = true;
    e.NoisePosition = {-3.0f, 0.0f}; // toward the player
    StepN(2);
    ASSERT_EQ(enemy.Current(), &e.Flip);
    EXPECT_EQ(e.ReturnState, &e.GoToSound);
    EXPECT_EQ(e.Machine.mNext, &e.Scared);
    PlayerAway();
    ASSERT_GE(StepsUntil(enemy, e.Observe), 0);
    EXPECT_EQ(UpdatesIn(enemy, e.Observe), 2 * kPerSecond);
    EXPECT_EQ(enemy.Current(), &e.GoToSound);
    Step();
    EXPECT_TRUE(e.WalkingToNoise);
    Step();
    EXPECT_EQ(enemy.Current(), &e.WalkPath);
}

TEST_F(EnemyStatesTest, AScareAtTheEndOfAStunGoesBackToTheWalkItInterrupted)
{
    for (const bool heardNoise : {false, true})
    {
        PlayerBack();
        const Enemy enemy = MakeEnemy({.helmet = true, .flip = -1, .points = kSlowWalkLeft});
        EnemyBehavior& e = *enemy.behavior;
        StepN(2);
        e.OnHit();
        Step();
        ASSERT_EQ(enemy.Current(), &e.TochoEnemy);
        e.HeardNoise = heardNoise; // a noise heard while stunned
        e.NoisePosition = {-8.0f, 0.0f};
        UpdatesIn(enemy, e.TochoEnemy, 3 * kPerSecond / 2);
        // The stun's last update turned it toward the player, who was then
        // seen; the scare's request came last.
        ASSERT_EQ(enemy.Current(), &e.TochoEnemy);
        EXPECT_EQ(enemy.Facing(), 1);
        EXPECT_EQ(e.Machine.mNext, &e.Scared);
        State* const walk = heardNoise ? static_cast<State*>(&e.GoToSound) : &e.WalkPath;
        EXPECT_EQ(e.ReturnState, walk) << "noise heard " << heardNoise;
        PlayerAway();
        Step();
        ASSERT_EQ(enemy.Current(), &e.Scared);
        EXPECT_EQ(e.TochoEnemy.Timer, 0.0f);
        ASSERT_GE(StepsUntil(enemy, e.Observe), 0);
        UpdatesIn(enemy, e.Observe);
        EXPECT_EQ(enemy.Current(), walk);
    }
}

// --- doors ---------------------------------------------------------------------------------

TEST_F(EnemyStatesTest, AnEnemyPassingADoorStopsTwiceThenPassesOn)
{
    const Enemy enemy =
        MakeEnemy({.at = {-30.0f, 0.0f}, .points = {{0.0f, {0.0f, 0.0f}}, {4.0f, {4.0f, 0.0f}}}});
    EnemyBehavior& e = *enemy.behavior;
    MakeDoor({-28.0f, 0.0f}, {2.0f, 4.0f});

    ASSERT_GT(StepsUntil(enemy, e.EnterDoor), 0);
    EXPECT_NEAR(enemy.Position().x, -28.0f, 0.1f);
    EXPECT_EQ(AnimationOn(*enemy.skeleton, 0), "Alert");
    EXPECT_FALSE(enemy.path->Moving);
    EXPECT_EQ(UpdatesIn(enemy, e.EnterDoor), 7 * kPerSecond / 2);
    EXPECT_EQ(e.ReturnState, &e.EnterDoor);

    // Still at the door: out again at the first look.
    EXPECT_EQ(UpdatesIn(enemy, e.WalkPath), 1);
    ASSERT_EQ(enemy.Current(), &e.ExitDoor);
    EXPECT_EQ(AnimationOn(*enemy.skeleton, 0), "Idle_Breathe");
    EXPECT_FALSE(LoopsOn(*enemy.skeleton, 0));
    EXPECT_EQ(UpdatesIn(enemy, e.ExitDoor), 7 * kPerSecond / 2);
    EXPECT_EQ(e.ReturnState, &e.ExitDoor);

    // On past the door without stopping, up to the path's end.
    ASSERT_EQ(enemy.Current(), &e.WalkPath);
    while (enemy.path->Direction == 1)
    {
        Step();
        ASSERT_EQ(enemy.Current(), &e.WalkPath);
    }
    EXPECT_GT(enemy.Position().x, -26.1f);

    // The turn opens the doors again: on the way back it stops there again.
    ASSERT_GT(StepsUntil(enemy, e.EnterDoor), 0);
    EXPECT_NEAR(enemy.Position().x, -28.0f, 0.1f);
}

TEST_F(EnemyStatesTest, ADoorCountsWithinHalfItsWidthInHeight)
{
    struct Case
    {
        float doorY;
        float doorWidth;
        bool stops;
    };
    const std::vector<Case> cases{{1.5f, 2.0f, false}, {1.5f, 4.0f, true}, {-0.9f, 2.0f, true}};
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        // Each case on a stretch of its own, far from the others.
        const Case& c = cases[i];
        const float start = -30.0f - 100.0f * static_cast<float>(i);
        const Enemy enemy = MakeEnemy(
            {.at = {start, 0.0f}, .points = {{0.0f, {0.0f, 0.0f}}, {4.0f, {4.0f, 0.0f}}}});
        MakeDoor({start + 2.0f, c.doorY}, {c.doorWidth, 4.0f});
        EXPECT_EQ(StepsUntil(enemy, enemy.behavior->EnterDoor, 3 * kPerSecond) > 0, c.stops)
            << "door at y " << c.doorY << ", width " << c.doorWidth;
    }
}

// --- the play-test keys ---------------------------------------------------------------------

TEST_F(EnemyStatesTest, HAndKActOnEveryPatrollingEnemy)
{
    const Enemy bare = MakeEnemy({.at = {-40.0f, 0.0f}});
    const Enemy helmeted = MakeEnemy({.at = {-50.0f, 0.0f}, .helmet = true});
    const Enemy walking = MakeEnemy({.at = {-60.0f, 0.0f}, .helmet = true});
    const Enemy stunned = MakeEnemy({.at = {-70.0f, 0.0f}});
    Step();
    walking.behavior->WalkingToNoise = true;
    stunned.behavior->Machine.ChangeState(&stunned.behavior->TochoEnemy);
    Step();

    Press(kScancodeK);
    StepN(2);
    Release(kScancodeK);
    EXPECT_EQ(bare.Current(), &bare.behavior->Dead);
    EXPECT_EQ(helmeted.Current(), &helmeted.behavior->TochoEnemy);
    EXPECT_EQ(walking.Current(), &walking.behavior->WalkPath);
    EXPECT_EQ(stunned.Current(), &stunned.behavior->TochoEnemy); // not patrolling: untouched

    Press(kScancodeH);
    Step();
    Release(kScancodeH);
    EXPECT_TRUE(walking.behavior->HeardNoise);
    EXPECT_FALSE(stunned.behavior->HeardNoise);
    Step();
    EXPECT_EQ(walking.Current(), &walking.behavior->Flip);
}
