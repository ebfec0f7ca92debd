// The hook arm: wind-up, throw, wall stops, what the arm's end does by the
// tags of what it reached, the pull and launch, the hang, and the arm's pose.
#include "game/MovementStates.h"

#include "audio/SoundEmitter.h"
#include "core/Random.h"
#include "game/Aiming.h"
#include "game/EnemyBehavior.h"
#include "game/GameManager.h"
#include "graphics/SpineSkeletonComp.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "spine/Animation.h"
#include "spine/AnimationState.h"
#include "spine/TrackEntry.h"
#include "support/PlayerFixture.h"

#include "support/WithVirtualPad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{
constexpr int kShift = SDL_SCANCODE_LSHIFT;
constexpr int kPadA = 0;
constexpr int kPadRightShoulder = 10;
// A frame time whose multiples add up exactly in floats.
constexpr double kStep = 1.0 / 64.0;
constexpr float kExportArmRotation = -90.0f; // "Arm_Cursed" in the character export

float Distance(Vec2 a, Vec2 b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

std::string AnimationOf(const spine::TrackEntry* entry)
{
    return entry != nullptr && entry->GetAnimation() != nullptr ? entry->GetAnimation()->GetName()
                                                                : std::string();
}
} // namespace

class MovementStatesArmTest : public PlayerFixture
{
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        SetFrameTime(kStep);
        mSavedTextShown = GameManager::GetInstance()->mTextShown;
        GameStep(); // standing in Idle, the arm bones measured
        ASSERT_EQ(mStates->CurrentState(), MoveState::Idle);
    }
    void TearDown() override
    {
        GameManager::GetInstance()->mTextShown = mSavedTextShown;
        gSearchOrigin = {0.0f, 0.0f};
        PlayerFixture::TearDown();
    }

    // A point object carrying `tags` and nothing else.
    ZGameObject* MakeRing(Vec2 at, const std::vector<std::string>& tags = {"Target"})
    {
        ZGameObject* ring = ChildOf(mSpace, "Ring");
        Place(ring, at);
        ring->mTags = tags;
        return ring;
    }

    // A static box seen only by raycasts: a collider without a body. Its box
    // is centred at `owner` + `offset`.
    ZGameObject* MakeWall(Vec2 owner, Vec2 size, Vec2 offset = {0.0f, 0.0f})
    {
        ZGameObject* wall = ChildOf(mSpace, "Wall");
        Place(wall, owner, size);
        auto collider = std::make_unique<Collider>();
        collider->mPositionOffset = offset;
        static_cast<Collider*>(wall->AddComponent(std::move(collider)))->Update();
        return wall;
    }

    // Makes `id` the current state at once, running its Enter.
    void Force(MoveState id)
    {
        StateTable& table = mStates->StateTables.front();
        table.SetState(id);
        table.mCurrent = table.mNext;
        table.mCurrent->mEnter();
    }

    // Game steps until the state is no longer `id` (or the ending starts); how
    // many steps ran.
    int StepsIn(MoveState id, int limit = 200)
    {
        int steps = 0;
        while (mStates->CurrentState() == id && !mStates->LevelEnding && steps < limit)
        {
            GameStep();
            ++steps;
        }
        return steps;
    }

    // Left Shift, then the whole wind-up: the arm has just been thrown.
    void WindUp()
    {
        Press(SDL_SCANCODE_LSHIFT);
        GameStep();
        ASSERT_EQ(mStates->CurrentState(), MoveState::HookWindup);
        StepsIn(MoveState::HookWindup);
        ASSERT_EQ(mStates->CurrentState(), MoveState::ArmThrow);
    }

    // The point `offset` from the arm bone as it stands now.
    Vec2 FromArm(Vec2 offset) const { return Add(mStates->ArmOrigin, offset); }

    ZGameObject* SpawnedNamed(const std::string& prefix) const
    {
        for (ZGameObject* child : mSpace->mChildren)
            if (child->mAlive && child->mName.rfind(prefix, 0) == 0)
                return child;
        return nullptr;
    }

    bool mSavedTextShown = false;
};

// --- the wind-up and the throw ---------------------------------------------------

TEST_F(MovementStatesArmTest, WindupLastsTheHookImpulseAtFourTimesTheFrameTime)
{
    Press(kShift);
    GameStep();
    ASSERT_EQ(mStates->CurrentState(), MoveState::HookWindup);
    EXPECT_EQ(AnimationOf(mStates->CurrentEntry(0)), "Idle"); // nothing set until its update
    GameStep();
    EXPECT_EQ(AnimationOf(mStates->CurrentEntry(0)), "Hook Impulse");
    EXPECT_FLOAT_EQ(mStates->CurrentEntry(0)->GetTimeScale(), 2.0f);
    // 0.0625 a step against a 0.6 s animation: above it on the tenth update.
    const int rest = StepsIn(MoveState::HookWindup);
    EXPECT_EQ(1 + rest, 10);
    EXPECT_EQ(mStates->CurrentState(), MoveState::ArmThrow);
    EXPECT_EQ(mStates->WindupTimer, 0.0f);
}

TEST_F(MovementStatesArmTest, ANoAimThrowHooksARingStraightAhead)
{
    ZGameObject* ring = MakeRing(FromArm({6.0f, 0.0f}));
    WindUp();
    // The wind-up had no aiming input to search with; the throw looked along
    // the facing.
    EXPECT_EQ(mStates->ThrowTarget, ring);
    EXPECT_EQ(mStates->HighlightedTarget, ring);
    EXPECT_FLOAT_EQ(mStates->AimDir.x, 1.0f);
    EXPECT_FLOAT_EQ(mStates->ArmSetupRotation, kExportArmRotation);

    // Track 1 holds the stretch twice, scrubbed, not playing.
    const spine::TrackEntry* stretch = mStates->CurrentEntry(1);
    ASSERT_NE(stretch, nullptr);
    EXPECT_EQ(AnimationOf(stretch), "Stretch");
    EXPECT_EQ(AnimationOf(stretch->GetNext()), "Stretch");
    EXPECT_EQ(stretch->GetTimeScale(), 0.0f);

    // One arm sound, with the archetype's own play and loop flags.
    ZGameObject* sound = SpawnedNamed("BrazoSound");
    ASSERT_NE(sound, nullptr);
    const auto* emitter = sound->GetComponent<SoundEmitter>();
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->mSoundType, 0);
    EXPECT_FALSE(emitter->mPlay);
    EXPECT_TRUE(emitter->mLoop);

    StepsIn(MoveState::ArmThrow);
    EXPECT_EQ(mStates->CurrentState(), MoveState::Reel);
    EXPECT_EQ(mStates->ThrowTarget, ring);
}

TEST_F(MovementStatesArmTest, AMissEndsAtFullStretchAndReturnsInTwiceTheTime)
{
    mStates->MaskEarned = true; // put on when the arm is back
    WindUp();
    EXPECT_EQ(mStates->ThrowTarget, nullptr);
    const Vec2 goal = mStates->ArmGoal;
    EXPECT_NEAR(Distance(goal, mStates->ArmOrigin), mStates->HookRange, 1e-4f);

    // 0.15625 a step: ArmProgress first exceeds 1 on the seventh update.
    const int throwSteps = StepsIn(MoveState::ArmThrow);
    EXPECT_EQ(throwSteps, 7);
    EXPECT_GT(throwSteps * kStep, 0.1);
    EXPECT_LE(throwSteps * kStep, 0.1 + kStep);
    EXPECT_EQ(mStates->CurrentState(), MoveState::ArmReturn);
    EXPECT_FALSE(mStates->ArmBlocked);

    const int returnSteps = StepsIn(MoveState::ArmReturn);
    EXPECT_EQ(returnSteps, 13);
    EXPECT_GT(returnSteps * kStep, 0.2);
    EXPECT_LE(returnSteps * kStep, 0.2 + kStep);
    EXPECT_EQ(mStates->CurrentState(), MoveState::Idle);

    EXPECT_EQ(mStates->CurrentEntry(1), nullptr);
    EXPECT_FLOAT_EQ(mStates->ArmSetupRotationNow(), kExportArmRotation);
    EXPECT_FALSE(mStates->MaskEarned);
    EXPECT_TRUE(mStates->MaskOn);
}

TEST_F(MovementStatesArmTest, AWallStopsTheArmWhereItsTipCrossesTheEdge)
{
    WindUp();
    // A 1 x 4 box whose near edge is 7.5 ahead of the arm: the tip passes it
    // on the second update.
    MakeWall(FromArm({8.0f, 0.0f}), {1.0f, 4.0f});
    const float edgeX = mStates->ArmOrigin.x + 7.5f;

    GameStep();
    EXPECT_EQ(mStates->CurrentState(), MoveState::ArmThrow);
    EXPECT_FALSE(mStates->ArmBlocked);
    GameStep();
    ASSERT_EQ(mStates->CurrentState(), MoveState::ArmReturn);
    EXPECT_TRUE(mStates->ArmBlocked);
    EXPECT_EQ(mStates->ThrowTarget, nullptr);
    EXPECT_NEAR(mStates->ArmGoal.x, edgeX, 1e-4f);

    // While it comes back, the stopped arm's goal rises 3 units a second.
    const Vec2 stopped = mStates->ArmGoal;
    Steps(5);
    EXPECT_EQ(mStates->CurrentState(), MoveState::ArmReturn);
    EXPECT_FLOAT_EQ(mStates->ArmGoal.x, stopped.x);
    EXPECT_NEAR(mStates->ArmGoal.y - stopped.y, 5 * 3.0f * static_cast<float>(kStep), 1e-5f);

    StepsIn(MoveState::ArmReturn);
    EXPECT_EQ(mStates->CurrentState(), MoveState::Idle);
    EXPECT_FALSE(mStates->ArmBlocked);
}

TEST_F(MovementStatesArmTest, AThrowStartingInsideABoxStopsAtOnce)
{
    WindUp();
    // The box is placed by its owner's local block and the collider's offset.
    MakeWall(FromArm({-5.0f, 0.0f}), {2.0f, 2.0f}, {5.0f, 0.0f});
    EXPECT_EQ(StepsIn(MoveState::ArmThrow), 1);
    EXPECT_EQ(mStates->CurrentState(), MoveState::ArmReturn);
    EXPECT_TRUE(mStates->ArmBlocked);
    EXPECT_FLOAT_EQ(mStates->ArmGoal.x, mStates->ArmOrigin.x);
    EXPECT_FLOAT_EQ(mStates->ArmGoal.y, mStates->ArmOrigin.y);
}

TEST_F(MovementStatesArmTest, AWallBesideTheWayDoesNotStopTheArm)
{
    // The ray toward the goal misses it: the box lies above the arm's line.
    WindUp();
    MakeWall(FromArm({4.0f, 3.0f}), {1.0f, 1.0f});
    EXPECT_EQ(StepsIn(MoveState::ArmThrow), 7);
    EXPECT_FALSE(mStates->ArmBlocked);
}

// --- the end of the throw, by the tags of what the arm reached ------------------------

struct ThrowEndCase
{
    const char* name;
    bool hasTarget;
    std::vector<std::string> tags;
    float distance; // ahead of the arm
    MoveState next;
    bool ending;
};

std::ostream& operator<<(std::ostream& out, const ThrowEndCase& c)
{
    return out << c.name;
}

class ThrowEndTest : public MovementStatesArmTest,
                     public ::testing::WithParamInterface<ThrowEndCase>
{
};

TEST_P(ThrowEndTest, TheTagsDecideWhatFollows)
{
    const ThrowEndCase& c = GetParam();
    GameManager::GetInstance()->mTextShown = true;
    mStates->ThrowTarget = c.hasTarget ? MakeRing(FromArm({c.distance, 0.0f}), c.tags) : nullptr;
    Force(MoveState::ArmThrow);
    StepsIn(MoveState::ArmThrow);

    EXPECT_EQ(mStates->CurrentState(), c.next);
    EXPECT_EQ(mStates->LevelEnding, c.ending);
    EXPECT_EQ(mStates->ArmProgress, 0.0f);
    if (c.ending)
    {
        EXPECT_FALSE(GameManager::GetInstance()->mTextShown);
        const spine::TrackEntry* scene = mStates->CurrentEntry(0);
        EXPECT_EQ(AnimationOf(scene), "Bsihop_Scene");
        ASSERT_NE(scene, nullptr);
        EXPECT_FALSE(scene->GetLoop());
    }
    else
    {
        EXPECT_TRUE(GameManager::GetInstance()->mTextShown);
        EXPECT_NE(AnimationOf(mStates->CurrentEntry(0)), "Bsihop_Scene");
    }
}

INSTANTIATE_TEST_SUITE_P(
    MovementStatesArm, ThrowEndTest,
    ::testing::Values(
        ThrowEndCase{"Nothing", false, {}, 0.0f, MoveState::ArmReturn, false},
        ThrowEndCase{"NoTargetTag", true, {"GAIZTO", "Altar"}, 5.0f, MoveState::ArmReturn, false},
        ThrowEndCase{"Enemy", true, {"Target", "GAIZTO"}, 5.0f, MoveState::ArmReturn, false},
        ThrowEndCase{"Jar", true, {"Target", "Vasija"}, 5.0f, MoveState::ArmReturn, false},
        ThrowEndCase{"Switch", true, {"Target", "Switch"}, 5.0f, MoveState::ArmReturn, false},
        ThrowEndCase{"Altar", true, {"Target", "Altar"}, 5.0f, MoveState::ArmThrow, true},
        ThrowEndCase{"EnemyBeforeAltar",
                     true,
                     {"Altar", "Target", "GAIZTO"},
                     5.0f,
                     MoveState::ArmReturn,
                     false},
        ThrowEndCase{"JarBeforeAltar",
                     true,
                     {"Altar", "Vasija", "Target"},
                     5.0f,
                     MoveState::ArmReturn,
                     false},
        ThrowEndCase{"AltarBeforeSwitch",
                     true,
                     {"Switch", "Target", "Altar"},
                     5.0f,
                     MoveState::ArmThrow,
                     true},
        ThrowEndCase{"HookPoint", true, {"Target"}, 10.0f, MoveState::Reel, false},
        ThrowEndCase{"HookPointOutOfRange", true, {"Target"}, 14.5f, MoveState::ArmReturn, false}),
    [](const ::testing::TestParamInfo<ThrowEndCase>& param)
    { return std::string(param.param.name); });

// --- the arm's hit on an enemy --------------------------------------------------------------

struct EnemyHitCase
{
    const char* name;
    bool script; // the enemy object carries an EnemyBehavior
    bool helmet;
    bool hittable;
    bool walkingToNoise;
    bool masked;
    const char* requested; // the state the enemy is sent to; "" for none
    bool maskEarned;
};

std::ostream& operator<<(std::ostream& out, const EnemyHitCase& c)
{
    return out << c.name;
}

class EnemyHitTest : public MovementStatesArmTest,
                     public ::testing::WithParamInterface<EnemyHitCase>
{
protected:
    // The enemy script draws its skin from the shared generator.
    void SetUp() override
    {
        MovementStatesArmTest::SetUp();
        SeedRand(1);
    }
    void TearDown() override
    {
        SeedRand(1);
        MovementStatesArmTest::TearDown();
    }
};

TEST_P(EnemyHitTest, TheHitKnocksOutOrStunsAndAKnockOutEarnsTheMask)
{
    const EnemyHitCase& c = GetParam();
    ZGameObject* enemy = MakeRing(FromArm({5.0f, 0.0f}), {"Target", "GAIZTO"});
    EnemyBehavior* behavior = nullptr;
    if (c.script)
    {
        auto script = std::make_unique<EnemyBehavior>();
        script->Helmet = c.helmet;
        behavior = static_cast<EnemyBehavior*>(enemy->AddComponent(std::move(script)));
        behavior->Hittable = c.hittable;
        behavior->WalkingToNoise = c.walkingToNoise;
    }
    mStates->MaskOn = c.masked;
    mStates->ThrowTarget = enemy;
    Force(MoveState::ArmThrow);
    StepsIn(MoveState::ArmThrow);

    EXPECT_EQ(mStates->CurrentState(), MoveState::ArmReturn);
    EXPECT_EQ(mStates->MaskEarned, c.maskEarned);
    if (behavior != nullptr)
    {
        const std::string requested = c.requested;
        const State* expected = &behavior->WalkPath; // no change asked for
        if (requested == "Dead")
            expected = &behavior->Dead;
        else if (requested == "TochoEnemy")
            expected = &behavior->TochoEnemy;
        EXPECT_EQ(behavior->Machine.mNext, expected);
    }

    // The mask goes on once the arm is back.
    StepsIn(MoveState::ArmReturn);
    EXPECT_EQ(mStates->CurrentState(), MoveState::Idle);
    EXPECT_EQ(mStates->MaskOn, c.masked || c.maskEarned);
}

INSTANTIATE_TEST_SUITE_P(
    MovementStatesArm, EnemyHitTest,
    ::testing::Values(
        EnemyHitCase{"KnocksOut", true, false, true, false, false, "Dead", true},
        EnemyHitCase{"Stuns", true, true, true, false, false, "TochoEnemy", false},
        EnemyHitCase{"MaskedCannotHitTheUnhelmeted", true, false, true, false, true, "", false},
        EnemyHitCase{"MaskedStillStuns", true, true, true, false, true, "TochoEnemy", false},
        EnemyHitCase{"NotHittable", true, false, false, false, false, "", false},
        EnemyHitCase{"NotHittableHelmeted", true, true, false, false, false, "", false},
        EnemyHitCase{"HelmetedWalkingToANoise", true, true, true, true, false, "", false},
        EnemyHitCase{"UnhelmetedWalkingToANoise", true, false, true, true, false, "Dead", true},
        EnemyHitCase{"NoScript", false, false, true, false, false, "", false}),
    [](const ::testing::TestParamInfo<EnemyHitCase>& param)
    { return std::string(param.param.name); });

// --- the pull and the launch --------------------------------------------------------------

TEST_F(MovementStatesArmTest, TheReelPullsAt32ThenTheLaunchLasts011Seconds)
{
    ZGameObject* ring = MakeRing(FromArm({10.0f, 0.0f}));
    WindUp();
    StepsIn(MoveState::ArmThrow);
    ASSERT_EQ(mStates->CurrentState(), MoveState::Reel);
    const Vec2 ringAt = {ring->mTransform->mWorld.positionX, ring->mTransform->mWorld.positionY};

    GameStep();
    const Vec2 pull = mBody->mVelocity;
    EXPECT_NEAR(std::hypot(pull.x, pull.y), 32.0f, 1e-3f);
    const Vec2 arm = mStates->BoneWorldPosition("Arm_Cursed");
    EXPECT_GT(pull.x, 0.0f);
    EXPECT_GT(Distance(arm, ringAt), 0.8f);

    int pulling = 1;
    while (!mStates->Launched && mStates->CurrentState() == MoveState::Reel && pulling < 100)
    {
        GameStep();
        ++pulling;
    }
    ASSERT_TRUE(mStates->Launched);
    // 10 units at 32 a second, less the last 0.8: about 18 steps of 1/64 s.
    EXPECT_NEAR(pulling * kStep, (10.0 - 0.8) / 32.0, 4 * kStep);
    EXPECT_EQ(mStates->CurrentEntry(1), nullptr);
    EXPECT_FLOAT_EQ(mStates->ArmSetupRotationNow(), kExportArmRotation);

    // The arrival update counts as the launch's first; above 0.11 s on the
    // eighth. Each launch update gives the body the launch velocity (read
    // again from the body while the arm is still near the ring).
    int launching = 1;
    while (mStates->CurrentState() == MoveState::Reel && launching < 100)
    {
        EXPECT_FLOAT_EQ(mBody->mVelocity.x, mStates->LaunchVelocity.x);
        EXPECT_FLOAT_EQ(mBody->mVelocity.y, mStates->LaunchVelocity.y);
        EXPECT_GT(mBody->mVelocity.x, 30.0f);
        GameStep();
        ++launching;
    }
    EXPECT_EQ(launching, 8);
    EXPECT_EQ(mStates->CurrentState(), MoveState::Idle);
    EXPECT_EQ(mStates->ThrowTarget, nullptr);
    EXPECT_FALSE(mStates->Launched);
    EXPECT_EQ(mStates->LaunchTimer, 0.0f);
}

TEST_F(MovementStatesArmTest, AReelWithoutATargetGoesBackToIdle)
{
    mStates->ThrowTarget = nullptr;
    Force(MoveState::Reel);
    GameStep();
    EXPECT_EQ(mStates->CurrentState(), MoveState::Idle);
}

// --- the hang -----------------------------------------------------------------------------

TEST_F(MovementStatesArmTest, AKeyboardPlayerNeverHangs)
{
    ZGameObject* ring = MakeRing(FromArm({3.0f, 2.0f}));
    mStates->ThrowTarget = ring;
    Force(MoveState::HookHang);
    EXPECT_EQ(mBody->mVelocity.x, 0.0f);
    EXPECT_EQ(mBody->mVelocity.y, 0.0f);
    GameStep();
    EXPECT_EQ(mStates->CurrentState(), MoveState::Fall);
    EXPECT_EQ(mStates->ThrowTarget, nullptr);
}

TEST_F(MovementStatesArmTest, AHangWithoutATargetLeavesThePlayerWhereItIs)
{
    mStates->ThrowTarget = nullptr;
    const Vec2 before = PlayerPosition();
    Force(MoveState::HookHang);
    EXPECT_EQ(PlayerPosition().x, before.x);
    EXPECT_EQ(PlayerPosition().y, before.y);
    EXPECT_EQ(TrackZeroAnimation(), "Hook_Static");
    GameStep();
    EXPECT_EQ(mStates->CurrentState(), MoveState::Fall);
}

// The same with a virtual game controller.
class MovementStatesArmPadTest : public WithVirtualPad<MovementStatesArmTest>
{
protected:
    void Hold(bool down)
    {
        InputManager::GetInstance()->mButtons[kPadRightShoulder] = down;
        InputManager::GetInstance()->mPrevButtons[kPadRightShoulder] = down;
    }
};

TEST_F(MovementStatesArmPadTest, HoldingTheShoulderHangsOnTheHookPointUntilReleased)
{
    ZGameObject* ring = MakeRing(FromArm({4.0f, 0.0f}));
    mStates->ThrowTarget = ring;
    Force(MoveState::Reel);
    Hold(true);
    const int pulling = StepsIn(MoveState::Reel, 100);
    EXPECT_LT(pulling, 100);
    ASSERT_EQ(mStates->CurrentState(), MoveState::HookHang);
    EXPECT_FALSE(mStates->Launched);
    EXPECT_EQ(mStates->CurrentEntry(1), nullptr);
    EXPECT_EQ(TrackZeroAnimation(), "Hook_Static");

    // The hand is put on the ring at every update.
    const Vec2 ringAt = {ring->mTransform->mWorld.positionX, ring->mTransform->mWorld.positionY};
    Steps(10);
    EXPECT_EQ(mStates->CurrentState(), MoveState::HookHang);
    EXPECT_LT(Distance(mStates->HandPosition, ringAt), 0.1f);
    EXPECT_EQ(mStates->ThrowTarget, ring);

    Hold(false);
    GameStep();
    EXPECT_EQ(mStates->CurrentState(), MoveState::Fall);
    EXPECT_EQ(mStates->ThrowTarget, nullptr);
}

TEST_F(MovementStatesArmPadTest, JumpingOffTheHookFallsWithTheImpulse)
{
    mStates->ThrowTarget = MakeRing(FromArm({2.0f, 1.0f}));
    Hold(true);
    Force(MoveState::HookHang);
    GameStep();
    ASSERT_EQ(mStates->CurrentState(), MoveState::HookHang);

    InputManager::GetInstance()->mButtons[kPadA] = true;
    GameStep();
    EXPECT_EQ(mStates->CurrentState(), MoveState::Fall);
    // 1500 x 64 / 60 of force, integrated over one 1/64 s step.
    GameStep();
    EXPECT_GT(mBody->mVelocity.y, 20.0f);
}

// --- AimArm -----------------------------------------------------------------------------

struct AimArmCase
{
    float t;
    Vec2 toGoal;
    float facing;
    float stretchMax;
    float extension;
    float trackTime;
    float angle; // before the setup rotation is added
};

TEST_F(MovementStatesArmTest, AimArmEasesScrubsTheStretchAndTurnsTheArm)
{
    // |(6, 8)| = 10, |(12, 16)| = 20, both at 53.130102 degrees.
    const float angle = 53.130102f;
    const float range = 13.872f;
    const AimArmCase cases[] = {
        {0.0f, {6.0f, 8.0f}, 1.0f, 4.08f, 0.0f, 0.0f, angle},
        {0.5f, {6.0f, 8.0f}, 1.0f, 4.08f, 7.1625f, 7.1625f / range, angle},
        {1.0f, {6.0f, 8.0f}, 1.0f, 4.08f, 9.4f, 9.4f / range, angle},
        {1.0f, {12.0f, 16.0f}, 1.0f, 4.08f, 19.4f, 1.0f, angle},             // clamped at k
        {1.0f, {6.0f, 8.0f}, 1.0f, 8.16f, 9.4f, 2.0f * 9.4f / range, angle}, // k = 2
        {1.0f, {12.0f, 16.0f}, 1.0f, 8.16f, 19.4f, 2.0f, angle},
        {0.5f, {6.0f, 8.0f}, -1.0f, 4.08f, 7.1625f, 7.1625f / range, 180.0f - angle},
        {1.0f, {-6.0f, 8.0f}, -1.0f, 4.08f, 9.4f, 9.4f / range, angle}, // mirrored back
    };
    const Vec2 origin{1.0f, 2.0f};
    mStates->ArmSetupRotation = -90.0f;
    mStates->QueueAnimation(1, "Stretch", false, 0.0f);
    spine::TrackEntry* stretch = mStates->CurrentEntry(1);
    ASSERT_NE(stretch, nullptr);
    for (const AimArmCase& c : cases)
    {
        mStates->Facing = c.facing;
        mStates->StretchMax = c.stretchMax;
        stretch->SetTimeScale(1.0f);
        const float extension = mStates->AimArm(origin, Add(origin, c.toGoal), c.t);
        const std::string label = "t " + std::to_string(c.t) + " goal " +
                                  std::to_string(c.toGoal.x) + ", " + std::to_string(c.toGoal.y) +
                                  " facing " + std::to_string(c.facing) + " stretch max " +
                                  std::to_string(c.stretchMax);
        EXPECT_NEAR(extension, c.extension, 1e-4f) << label;
        EXPECT_NEAR(stretch->GetTrackTime(), c.trackTime, 1e-4f) << label;
        EXPECT_EQ(stretch->GetTimeScale(), 0.0f) << label;
        EXPECT_NEAR(mStates->ArmSetupRotationNow(), c.angle - 90.0f, 1e-3f) << label;
    }
}

TEST_F(MovementStatesArmTest, AimArmWithoutAStretchOnTrackOneDoesNothing)
{
    ASSERT_EQ(mStates->CurrentEntry(1), nullptr);
    mStates->ArmSetupRotation = 30.0f;
    spine::TrackEntry* idle = mStates->CurrentEntry(0);
    ASSERT_NE(idle, nullptr);
    const float scale = idle->GetTimeScale();
    EXPECT_EQ(mStates->AimArm({0.0f, 0.0f}, {6.0f, 8.0f}, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(mStates->ArmSetupRotationNow(), kExportArmRotation);
    EXPECT_EQ(idle->GetTimeScale(), scale);
}

// --- a skeleton without the export's bones and animations ----------------------------

class MovementStatesArmBareTest : public MovementStatesArmTest
{
protected:
    // A second player, away from the first (switched off), whose skeleton
    // export is missing: no bones, no animations, empty tracks. Its body is
    // static and its collider well above it, so nothing moves it and the arm
    // (at its position, without bones) starts outside every box.
    void SetUp() override
    {
        MovementStatesArmTest::SetUp();
        mStates->SetActive(false);
        ZGameObject* player = ChildOf(mSpace, "Bare");
        Place(player, kBareAt);
        player->AddComponent(std::make_unique<RigidBody>());
        auto collider = std::make_unique<Collider>();
        collider->mPositionOffset = {0.0f, 5.0f};
        player->AddComponent(std::move(collider));
        player->AddComponent(std::make_unique<Aiming>());
        auto skeleton = std::make_unique<SpineSkeletonComp>();
        skeleton->mPath = "Data/Spine/missing/missing";
        skeleton->LoadData();
        skeleton->CreateSkeleton();
        player->AddComponent(std::move(skeleton));
        player->AddComponent(std::make_unique<MovementStates>());
        mPlayer = player;
        mStates = player->GetExactComponent<MovementStates>();
        mSkeleton = player->GetExactComponent<SpineSkeletonComp>();
        mBody = player->GetExactComponent<RigidBody>();
        GameStep(); // not on the floor: Idle gives way to Fall
    }

    static constexpr Vec2 kBareAt{50.0f, 2.0f};
};

TEST_F(MovementStatesArmBareTest, AThrowRunsThroughWithoutBonesOrAnimations)
{
    ASSERT_EQ(mStates->CurrentEntry(0), nullptr);
    Press(kShift);
    GameStep();
    ASSERT_EQ(mStates->CurrentState(), MoveState::HookWindup);
    // No "Hook Impulse": the wind-up takes a single update.
    EXPECT_EQ(StepsIn(MoveState::HookWindup), 1);
    ASSERT_EQ(mStates->CurrentState(), MoveState::ArmThrow);
    EXPECT_EQ(mStates->CurrentEntry(1), nullptr);
    EXPECT_EQ(mStates->ArmSetupRotation, 0.0f);
    EXPECT_EQ(StepsIn(MoveState::ArmThrow), 7);
    ASSERT_EQ(mStates->CurrentState(), MoveState::ArmReturn);
    StepsIn(MoveState::ArmReturn);
    EXPECT_EQ(mStates->CurrentState(), MoveState::Idle);
}

TEST_F(MovementStatesArmBareTest, ReelAndHangUseThePlayersPositionForTheBones)
{
    ZGameObject* ring = MakeRing(Add(kBareAt, {4.0f, 0.0f}));
    mStates->ThrowTarget = ring;
    Force(MoveState::Reel);
    GameStep();
    EXPECT_NEAR(mBody->mVelocity.x, 32.0f, 1e-3f);
    EXPECT_NEAR(mBody->mVelocity.y, 0.0f, 1e-3f);

    // The hand is the player's own position: the hang puts the player on the ring.
    Force(MoveState::HookHang);
    EXPECT_FLOAT_EQ(PlayerPosition().x, kBareAt.x + 4.0f);
    EXPECT_FLOAT_EQ(PlayerPosition().y, kBareAt.y);
    GameStep();
    EXPECT_EQ(mStates->CurrentState(), MoveState::Fall);
}

TEST_F(MovementStatesArmBareTest, AnAltarWithoutItsSceneLeavesTrackZeroEmpty)
{
    mStates->ThrowTarget = MakeRing(Add(kBareAt, {5.0f, 0.0f}), {"Target", "Altar"});
    Force(MoveState::ArmThrow);
    StepsIn(MoveState::ArmThrow);
    EXPECT_TRUE(mStates->LevelEnding);
    EXPECT_EQ(mStates->CurrentEntry(0), nullptr);
}
