/*
 * Runs the player's movement script in the world of PlayerFixture and checks its states, body,
 * animation tracks and spawned objects. Input comes from pressed keys, pad values or fields
 * written by hand. A test then moves time on with the fixture's Steps or GameStep, with the
 * script's Update alone, or with the helpers that run just the first state table after setting
 * Grounded. A state requested with SetState takes effect in a table update, so EnterState does
 * both. gAnimationPhase is a global shared by the animation events and the fall logic, so tests
 * that depend on it set it first.
 */
#include "game/MovementStates.h"

#include "graphics/Lighting.h"
#include "spine/AnimationState.h"
#include "spine/Attachment.h"
#include "spine/Event.h"
#include "spine/Skeleton.h"
#include "spine/Slot.h"
#include "support/PlayerFixture.h"

#include "support/WithVirtualPad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr int kA = SDL_SCANCODE_A;
constexpr int kD = SDL_SCANCODE_D;
constexpr int kSpace = SDL_SCANCODE_SPACE;
constexpr int kShift = SDL_SCANCODE_LSHIFT;

// An empty string means either that the slot does not exist or that nothing is attached to it, so
// a comparison with "" cannot tell the two apart.
std::string AttachmentIn(const SpineSkeletonComp& skeleton, const char* slotName)
{
    const spine::Slot* slot = skeleton.mSkeleton->FindSlot(slotName);
    if (slot == nullptr || slot->GetAttachment() == nullptr)
        return {};
    return slot->GetAttachment()->GetName();
}
} // namespace

using MovementStatesTest = PlayerFixture;

TEST_F(MovementStatesTest, InitializeTagsFindsTheComponentsAndEntersIdle)
{
    EXPECT_TRUE(mPlayer->HasTag("Player"));
    EXPECT_EQ(mStates->Body, mBody);
    EXPECT_EQ(mStates->Skeleton, mSkeleton);
    EXPECT_NE(mStates->Aim, nullptr);
    EXPECT_NE(mStates->BodyCollider, nullptr);
    EXPECT_EQ(mStates->CurrentState(), MoveState::Idle);
    EXPECT_EQ(TrackZeroAnimation(), "Idle");
    EXPECT_EQ(mSkeleton->mAnimationState->GetListener(), mStates);
    EXPECT_FLOAT_EQ(mStates->HookRange, 13.872f);

    std::vector<int> ids;
    for (const StateTableEntry& entry : mStates->StateTables.front().mEntries)
        ids.push_back(entry.mId);
    // The ids are compared in table order, not sorted: 3 stands before 2. Moving a row fails this
    // check even if the set of ids stays the same.
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 3, 2, 4, 5, 6, 7, 8}));
}

TEST_F(MovementStatesTest, HorizontalInputTestsATheStickThenD)
{
    struct Case
    {
        bool a;
        bool d;
        float stick;
        int expected;
    };
    // A and D together give 0, even with the stick at 1.0. Otherwise A beats the stick, and a
    // stick outside its dead zone beats D: D with the stick at -0.5 gives -1. The dead zone
    // includes its edges, so 0.25 gives 0 while 0.26 gives 1.
    const Case cases[] = {
        {true, true, 1.0f, 0},    {true, false, 1.0f, -1},    {false, true, -0.5f, -1},
        {false, true, 0.0f, 1},   {false, false, 0.25f, 0},   {false, false, -0.25f, 0},
        {false, false, 0.26f, 1}, {false, false, -0.26f, -1}, {false, false, 0.0f, 0},
    };
    for (const Case& c : cases)
    {
        // Keys pressed for the previous row would otherwise still be down and change this row's
        // result.
        ClearInput();
        if (c.a)
            Press(kA);
        if (c.d)
            Press(kD);
        mStates->StickX = c.stick;
        EXPECT_EQ(mStates->HorizontalInput(), c.expected)
            << "A " << c.a << " D " << c.d << " stick " << c.stick;
    }
}

TEST_F(MovementStatesTest, HoldingSpaceIsOneJumpPress)
{
    Press(kSpace);
    EXPECT_TRUE(mStates->JumpPressed());
    // Space has not been released since the first query, so the same press must not count again.
    // The release and second press below make a new one.
    EXPECT_FALSE(mStates->JumpPressed());
    Release(kSpace);
    Press(kSpace);
    EXPECT_TRUE(mStates->JumpPressed());
}

TEST_F(MovementStatesTest, GroundedEdgesAreInclusive)
{
    // Probe: centre (0, 0.25), half size (0.25, 0.5). A 4 x 2 floor (half 2, 1).
    struct Case
    {
        Vec2 centre;
        bool grounded;
    };
    // Touching counts as overlap. With its centre at y -1.25 the floor's top is -1.25 + 1 = -0.25,
    // just the probe's lower edge 0.25 - 0.5; at -1.3 a gap of 0.05 remains. Sideways, 2.25 - 2 =
    // 0.25 meets the probe's right edge. The row at 1.75 has its underside at 0.75, the probe's
    // top, so a floor overhead also counts as ground.
    const Case cases[] = {
        {{0.0f, -1.25f}, true}, {{0.0f, -1.3f}, false},  {{2.25f, -1.0f}, true},
        {{2.3f, -1.0f}, false}, {{-2.25f, -1.0f}, true}, {{0.0f, 1.75f}, true},
        {{0.0f, 1.8f}, false},
    };
    // The fixture's own floor must not answer for the floors placed by the rows.
    mFloor->mTags.clear();
    for (const Case& c : cases)
    {
        ZGameObject* floor = MakeFloor(mSpace, "Box", c.centre, {4.0f, 2.0f});
        EXPECT_EQ(mStates->IsGrounded(), c.grounded) << c.centre.x << ", " << c.centre.y;
        // The box stays in the space, but without its tag it is no ground any more, so a later row
        // expecting false is not met by an earlier floor.
        floor->mTags.clear();
    }
    // A box that is not tagged "Floor" is no ground.
    MakeFloor(mSpace, "Wall", {0.0f, -1.0f}, {4.0f, 2.0f}, false);
    EXPECT_FALSE(mStates->IsGrounded());
}

TEST_F(MovementStatesTest, AnimationEventsSetThePhase)
{
    struct Case
    {
        const char* name;
        int phase;
    };
    // The order of the rows matters. "Fall_Loop_End" brings the phase to 8 and the rows after it
    // expect 8 to remain. The lower-case name shows that matching is case-sensitive, since a match
    // with "Jump Anticipation" would give 2.
    const Case cases[] = {
        {"Anticipation", 1},          {"Jump Anticipation", 2}, {"End of the ascension", 3},
        {"Start_Jump_Loop", 4},       {"End_Jump_Loop", 5},     {"Mid_Air_Animation_End", 6},
        {"Fall_Loop_Start", 7},       {"Fall_Loop_End", 8},     {"Landing_Animation_Start", 8},
        {"Landing_Animation_End", 8}, {"jump anticipation", 8},
    };
    for (const Case& c : cases)
    {
        mStates->OnAnimationEvent(spine::EventType::Event, c.name);
        EXPECT_EQ(gAnimationPhase, c.phase) << c.name;
    }
    // The flag was raised by the "Jump Anticipation" row and the later events have not lowered it.
    // The jump state needs this, because it may read the flag some updates after the event.
    EXPECT_TRUE(mStates->JumpEventSeen);
    // The name alone would set phase 1; the event type must be checked too, so a Complete leaves
    // the 8 in place.
    mStates->OnAnimationEvent(spine::EventType::Complete, "Anticipation");
    EXPECT_EQ(gAnimationPhase, 8);
}

TEST_F(MovementStatesTest, FallingOutOfTheLevelLiftsThePlayer)
{
    struct Case
    {
        const char* level;
        float y;
        float expected;
    };
    // The limit is strict: at -14 the player stays, at -14.01 it is lifted. The lift depends on
    // the level file, 20 units for the first level and 60 for the other, and is added to the
    // current height instead of setting a fixed one.
    const Case cases[] = {
        {"Tutorial.json", -14.0f, -14.0f},
        {"Tutorial.json", -14.01f, -14.01f + 20.0f},
        {"vasijalevel.json", -14.01f, -14.01f + 60.0f},
    };
    mFloor->mTags.clear();
    for (const Case& c : cases)
    {
        Editor::GetInstance()->mCurrentFile = c.level;
        Place(mPlayer, {3.0f, c.y});
        mBody->mVelocity = {1.0f, -5.0f};
        mStates->Update();
        EXPECT_FLOAT_EQ(PlayerPosition().y, c.expected) << c.level << " " << c.y;
        EXPECT_FLOAT_EQ(PlayerPosition().x, 3.0f);
        // Unlike in the final level, the script goes on running after the lift.
        EXPECT_TRUE(mStates->mActive);
    }
}

TEST_F(MovementStatesTest, FallingOutOfTheFinalLevelStopsThePlayerWithoutAFaderFile)
{
    Editor::GetInstance()->mCurrentFile = "finallevel.json";
    Place(mPlayer, {0.0f, -20.0f});
    mBody->mVelocity = {1.0f, -5.0f};
    mStates->Update();
    // Even when no fader can be loaded, the script must switch itself off, stop the fall and leave
    // the player at its height of -20 without lifting it.
    EXPECT_FALSE(mStates->mActive);
    EXPECT_FLOAT_EQ(PlayerPosition().y, -20.0f);
    EXPECT_FLOAT_EQ(mBody->mVelocity.y, 0.0f);
    EXPECT_EQ(CountNamed("Fader"), 0u);
}

TEST_F(MovementStatesTest, TheMaskLastsFiveSecondsOfGameSteps)
{
    EXPECT_EQ(AttachmentIn(*mSkeleton, "Mask"), "");
    mStates->MaskOn = true;
    // Nineteen updates of 0.25 s make 4.75 s, so the mask is still on; the twentieth reaches 5 s
    // and removes it. A quarter is exact in binary, so no rounding shifts the end by one update.
    SetFrameTime(0.25);
    for (int i = 0; i < 19; ++i)
        mStates->Update();
    EXPECT_EQ(AttachmentIn(*mSkeleton, "Mask"), "Mask/Mask 3");
    EXPECT_TRUE(mStates->MaskOn);
    mStates->Update(); // 5 s
    EXPECT_FALSE(mStates->MaskOn);
    EXPECT_EQ(AttachmentIn(*mSkeleton, "Mask"), "");
    EXPECT_EQ(AttachmentIn(*mSkeleton, "FX"), "");
    // The timer must go back to zero, or the next mask would start with time already used up.
    EXPECT_FLOAT_EQ(mStates->MaskTimer, 0.0f);
}

TEST_F(MovementStatesTest, StandsStillOnTheFloorInIdle)
{
    Steps(60);
    EXPECT_EQ(mStates->CurrentState(), MoveState::Idle);
    EXPECT_TRUE(mStates->Grounded);
    EXPECT_NEAR(PlayerPosition().y, 0.0f, 0.05f);
}
namespace
{
// The table's own update, with the ground test the script's Update makes
// before it.
void TableStep(MovementStates& states)
{
    states.Grounded = states.IsGrounded();
    // Nothing here integrates the body, so a force that the state adds stays in mAcceleration,
    // where a test can read it.
    states.StateTables.front().Update(1.0f / 60.0f);
}

// The same in the air.
void AirStep(MovementStates& states)
{
    // Forced by hand because the player stands on the fixture's floor, and the real ground test
    // would end the fall at once.
    states.Grounded = false;
    states.StateTables.front().Update(1.0f / 60.0f);
}

// On return the new state's entry work is done as well: the jump test reads its animation and
// sound straight away. The update inside uses the real ground test and the current input, so keys
// meant for the new state are pressed after this call.
void EnterState(MovementStates& states, MoveState id)
{
    states.SetState(id);
    TableStep(states); // the current row runs once, then the change
}

// Counts the entries waiting after the given one, without the entry itself. A null entry, as on an
// empty track, gives 0.
std::size_t QueuedBehind(const spine::TrackEntry* entry)
{
    std::size_t count = 0;
    for (const spine::TrackEntry* next = entry != nullptr ? entry->GetNext() : nullptr;
         next != nullptr; next = next->GetNext())
        ++count;
    return count;
}
} // namespace

TEST_F(MovementStatesTest, WalkingPlaysWalkAtTwiceItsSpeedAndTurns)
{
    Steps(5);
    Press(kD);
    Steps(60);
    EXPECT_EQ(mStates->CurrentState(), MoveState::Walk);
    EXPECT_EQ(TrackZeroAnimation(), "Walk");
    EXPECT_FLOAT_EQ(mStates->CurrentEntry(0)->GetTimeScale(), 2.0f);
    EXPECT_GT(PlayerPosition().x, 3.0f);
    // A second of held input is enough to reach the top speed, which acceleration must not exceed.
    EXPECT_LE(mBody->mVelocity.x, mStates->MaxGroundSpeed);
    EXPECT_EQ(mStates->Facing, 1.0f);

    Release(kD);
    Press(kA);
    Steps(10);
    EXPECT_EQ(mStates->Facing, -1.0f);
    // The skeleton's flip has to follow Facing, or the player would walk left while drawn facing
    // right.
    EXPECT_EQ(mSkeleton->mFlip, -1);
    Release(kA);
    Steps(60);
    EXPECT_EQ(mStates->CurrentState(), MoveState::Idle);
    EXPECT_NEAR(mBody->mVelocity.x, 0.0f, 0.1f);
}

TEST_F(MovementStatesTest, TheJumpWaitsForItsEventThenAddsTwentyFiveUnitsPerSecond)
{
    EnterState(*mStates, MoveState::Jump);
    ASSERT_EQ(mStates->CurrentState(), MoveState::Jump);
    EXPECT_EQ(TrackZeroAnimation(), "Jump_Full_Animation");
    EXPECT_FLOAT_EQ(mStates->CurrentEntry(0)->GetTimeScale(), 0.6f);
    EXPECT_EQ(CountNamed("JumpSound"), 1u);

    // Cleared by hand so that the five updates below run without the event. If the flag were still
    // set, the first of them would already take off.
    mStates->JumpEventSeen = false;
    // Starts from zero so that the value read later is the jump's force alone.
    mBody->mAcceleration = {0.0f, 0.0f};
    for (int i = 0; i < 5; ++i)
        TableStep(*mStates);
    EXPECT_EQ(mStates->CurrentState(), MoveState::Jump);
    EXPECT_FLOAT_EQ(mBody->mAcceleration.y, 0.0f);

    mStates->OnAnimationEvent(spine::EventType::Event, "Jump Anticipation");
    TableStep(*mStates);
    // 1500 x 60 / 60 as a force; one 1/60 s step turns it into 25 units/s.
    EXPECT_NEAR(mBody->mAcceleration.y * (1.0f / 60.0f), 25.0f, 1e-3f);
    // Taking off uses up the event. A flag left set would let the next jump skip its wind-up.
    EXPECT_FALSE(mStates->JumpEventSeen);
    EXPECT_EQ(mStates->CurrentState(), MoveState::Fall);
}

TEST_F(MovementStatesTest, AJumpRisesAndLandsWithAStepSound)
{
    Steps(5);
    Press(kSpace);
    GameStep();
    Release(kSpace);
    EXPECT_EQ(mStates->CurrentState(), MoveState::Jump);
    float highest = 0.0f;
    bool landed = false;
    for (int i = 0; i < 300 && !landed; ++i)
    {
        GameStep();
        highest = std::max(highest, PlayerPosition().y);
        // Idle counts as landed only after the player has been above 1.0. A jump that returns to
        // Idle without leaving the ground runs through all 300 steps and fails the assertion
        // below, and the same bound stops a fall that never ends.
        landed = highest > 1.0f && mStates->CurrentState() == MoveState::Idle;
    }
    EXPECT_GT(highest, 1.0f);
    ASSERT_TRUE(landed);
    EXPECT_EQ(CountNamed("JumpSound"), 1u);
    EXPECT_EQ(CountNamed("StepSound"), 1u);
    EXPECT_EQ(TrackZeroAnimation(), "Jump_Landing");
    EXPECT_LT(PlayerPosition().y, 0.25f); // the ground probe reaches 0.25 below the feet

    // The landing plays once, then "Idle" goes on.
    Steps(120);
    EXPECT_NEAR(PlayerPosition().y, 0.0f, 0.05f);
    EXPECT_EQ(TrackZeroAnimation(), "Idle");
    EXPECT_EQ(mStates->CurrentState(), MoveState::Idle);
}

TEST_F(MovementStatesTest, JumpAndHookInOneUpdateJumpThenThrowAtTheTakeOff)
{
    // With both keys down in one update the jump goes first. The hook is not lost: Shift is looked
    // at again at the take-off, so that update ends in HookWindup, where a plain jump ends in
    // Fall.
    Press(kSpace);
    Press(kShift);
    TableStep(*mStates);
    EXPECT_EQ(mStates->CurrentState(), MoveState::Jump);

    // Left Shift still down at the take-off: the wind-up follows at once.
    mStates->OnAnimationEvent(spine::EventType::Event, "Jump Anticipation");
    TableStep(*mStates);
    EXPECT_EQ(mStates->CurrentState(), MoveState::HookWindup);
}

TEST_F(MovementStatesTest, LandingWithoutInputPlaysTheLandingFirst)
{
    struct Case
    {
        bool moving;
        const char* animation;
        bool landing;
    };
    // Both rows land in Idle with one step sound. Only the animation differs: a held direction
    // skips "Jump_Landing" so that it does not delay the next walk.
    const Case cases[] = {{false, "Jump_Landing", true}, {true, "Idle", false}};
    for (const Case& c : cases)
    {
        ClearInput();
        EnterState(*mStates, MoveState::Fall);
        ASSERT_EQ(mStates->CurrentState(), MoveState::Fall);
        // Pressed only once Fall is entered, so that the update inside EnterState sees no input.
        if (c.moving)
            Press(kD);
        // Sounds from earlier rows are still in the space, so the landing is measured as an
        // increase of one.
        const std::size_t steps = CountNamed("StepSound");
        TableStep(*mStates);
        EXPECT_EQ(mStates->CurrentState(), MoveState::Idle) << c.animation;
        EXPECT_EQ(TrackZeroAnimation(), c.animation);
        EXPECT_EQ(CountNamed("StepSound"), steps + 1);
        EXPECT_FALSE(mStates->Landing);
        if (c.landing)
        {
            // "Idle" waits behind the landing on the same track and follows without another state
            // change.
            EXPECT_EQ(QueuedBehind(mStates->CurrentEntry(0)), 1u) << "Idle queued";
        }
    }
}

TEST_F(MovementStatesTest, TheMidAirTurnComesOnlyAtTheTopInPhaseFourOrFive)
{
    struct Case
    {
        int phase;
        bool midAir;
    };
    const Case cases[] = {{3, false}, {4, true}, {5, true}, {6, false}};
    for (const Case& c : cases)
    {
        EnterState(*mStates, MoveState::Fall);
        // Set after EnterState so that nothing done while entering Fall can replace the phase
        // under test.
        gAnimationPhase = c.phase;
        // A speed of 0.5 before and -0.1 now marks the top of the jump. This holds in each row, so
        // the phase alone decides: 4 and 5 start the turn, 3 and 6 do not.
        mStates->PreviousVelocityY = 0.5f;
        mBody->mVelocity.y = -0.1f;
        AirStep(*mStates);
        EXPECT_EQ(TrackZeroAnimation() == "Jump_Mid_Air", c.midAir) << "phase " << c.phase;
        // Leaves Fall so that the next row enters it anew, with a fresh animation on track 0
        // instead of this row's "Jump_Mid_Air".
        mStates->SetState(MoveState::Idle);
        TableStep(*mStates);
    }
}

TEST_F(MovementStatesTest, RestingInTheAirQueuesTheFallLoopOnce)
{
    EnterState(*mStates, MoveState::Fall);
    gAnimationPhase = 4;
    for (int i = 0; i < 10; ++i)
    {
        // A body resting on a collider that is not a floor: no vertical speed.
        mBody->mVelocity.y = 0.0f;
        AirStep(*mStates);
    }
    EXPECT_EQ(TrackZeroAnimation(), "Jump_Mid_Air");
    // Ten updates at zero vertical speed in a matching phase must leave a single follower. If each
    // update queued another loop, the track would grow for as long as the body rests there.
    EXPECT_EQ(QueuedBehind(mStates->CurrentEntry(0)), 1u);
}

TEST_F(MovementStatesTest, WithoutASkeletonThePlayerStaysInert)
{
    ZGameObject* bare = ChildOf(mSpace, "Bare");
    bare->AddComponent(std::make_unique<RigidBody>());
    bare->AddComponent(std::make_unique<Collider>());
    bare->AddComponent(std::make_unique<Aiming>());
    auto* states =
        static_cast<MovementStates*>(bare->AddComponent(std::make_unique<MovementStates>()));
    EXPECT_EQ(states->Skeleton, nullptr);
    EXPECT_EQ(states->CurrentState(), MoveState::Idle);
    Press(kD);
    states->Update();
    // D is held and a body is present, yet the state does not change: without a skeleton, Update
    // must not get as far as walking.
    EXPECT_EQ(states->CurrentState(), MoveState::Idle);
    EXPECT_EQ(states->BoneWorldPosition("Arm_Cursed").x, 0.0f);
}

// The same with a virtual game controller.
using MovementStatesPadTest = WithVirtualPad<PlayerFixture>;

TEST_F(MovementStatesPadTest, TheAButtonIsReportedToTheFirstQueryOnly)
{
    InputManager& input = *InputManager::GetInstance();
    // The button is set once and not touched again, so the second query is false because the first
    // has already taken the press. Index 0 jumps and index 2 throws the hook.
    input.mButtons[0] = true;
    EXPECT_TRUE(mStates->JumpPressed());
    EXPECT_FALSE(mStates->JumpPressed());
    input.mButtons[2] = true;
    EXPECT_TRUE(mStates->HookPressed());
    EXPECT_FALSE(mStates->HookPressed());
}

TEST_F(MovementStatesPadTest, HoldingTheShoulderKeepsThePlayerStandingAndTurning)
{
    InputManager& input = *InputManager::GetInstance();
    Steps(5);
    input.mButtons[10] = true;
    // Starts with speed so that the hold has to stop the player: three steps must bring 3.0 to
    // within 1e-6 of zero, too sharp for a gradual slowdown. A still turns the player meanwhile.
    mBody->mVelocity.x = 3.0f;
    Press(kA);
    Steps(3);
    EXPECT_EQ(mStates->CurrentState(), MoveState::Idle);
    EXPECT_EQ(mStates->Facing, -1.0f);
    EXPECT_NEAR(mBody->mVelocity.x, 0.0f, 1e-6f);

    // In the air the hold does not stop walking.
    mStates->Grounded = false;
    mBody->mAcceleration = {0.0f, 0.0f};
    mStates->Walk(1.0f);
    EXPECT_FLOAT_EQ(mBody->mAcceleration.x, mStates->WalkAcceleration);
}

TEST_F(MovementStatesPadTest, TheStickWalks)
{
    InputManager& input = *InputManager::GetInstance();
    Steps(5);
    input.mAxes[0] = 20000; // 0.61 of full right
    Steps(30);
    EXPECT_EQ(mStates->CurrentState(), MoveState::Walk);
    // The raw axis is divided by 32768, so full left is -1 and full right falls just short of 1.
    // The 0.61 here is well outside the 0.25 dead zone.
    EXPECT_NEAR(mStates->StickX, 20000.0f / 32768.0f, 1e-6f);
    EXPECT_GT(PlayerPosition().x, 0.5f);
}

TEST_F(MovementStatesTest, LightReachesSixtyFivePercentOfItsRadiusFromTheArm)
{
    // Distances are measured from this point, not from the player's position. It is written by
    // hand and no Update runs afterwards to move it.
    mStates->ArmOrigin = {10.0f, 1.0f};
    ZGameObject* lamp = ChildOf(mSpace, "Lamp");
    auto made = std::make_unique<Lighting>();
    made->mRadius = 3.0f; // reach 1.95
    auto* light = static_cast<Lighting*>(lamp->AddComponent(std::move(made)));
    // A "Light" without a Lighting lights nothing, wherever it is.
    ZGameObject* fake = ChildOf(mSpace, "Fake");
    fake->mTags.push_back("Light");
    // Placed right on the arm, at distance 0: if the tag alone were enough, the rows expecting
    // darkness would fail.
    Place(fake, {10.0f, 1.0f});

    struct Case
    {
        Vec2 at;
        bool active;
        bool lit;
    };
    // The reach is 3 x 0.65 = 1.95. A lamp at x 11.94 is 1.94 away and lights the arm, one at
    // 11.96 does not, and the third row checks the same distance vertically. An inactive lamp
    // gives no light even on top of the arm.
    const Case cases[] = {
        {{11.94f, 1.0f}, true, true},
        {{11.96f, 1.0f}, true, false},
        {{10.0f, -0.94f}, true, true},
        {{10.0f, 1.0f}, false, false},
    };
    for (const Case& c : cases)
    {
        Place(lamp, c.at, {6.0f, 6.0f});
        light->mActive = c.active;
        EXPECT_EQ(mStates->IsInLight(), c.lit) << c.at.x << ", " << c.at.y << " " << c.active;
    }
}

TEST_F(MovementStatesTest, ThePlayerArchetypeLoadsSilentlyIntoAWorkingPlayer)
{
    Factory& factory = *Factory::GetInstance();
    RegisterCreator<RigidBody>(factory);
    RegisterCreator<Collider>(factory);
    RegisterCreator<SpineSkeletonComp>(factory);
    AnimatorMGR::GetInstance()->Initialize();
    // The real archetype is copied into the scratch directory, so a change to Player.json that
    // breaks loading shows up here.
    std::filesystem::copy_file(RepositoryData() / "Archtypes" / "Player.json",
                               mScratch.Path() / "Data" / "Archtypes" / "Player.json");

    // The capture spans only the load, and reading it ends the capture. An empty result means the
    // loader had nothing to report.
    testing::internal::CaptureStderr();
    ZGameObject* player = gObjectManager.LoadArchetype("Player.json", mSpace);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(player, nullptr);
    auto* states = player->GetExactComponent<MovementStates>();
    ASSERT_NE(states, nullptr);
    EXPECT_NE(states->Body, nullptr);
    EXPECT_NE(states->BodyCollider, nullptr);
    EXPECT_NE(states->Aim, nullptr);
    ASSERT_NE(states->Skeleton, nullptr);
    EXPECT_TRUE(states->Skeleton->HasSkeletonData());
    EXPECT_TRUE(states->Body->mDynamic);
    EXPECT_EQ(states->CurrentState(), MoveState::Idle);
}

TEST_F(MovementStatesTest, AnExportWithoutTheNamesMovesThePlayerAndTouchesNoTrack)
{
    // A skeleton whose export did not load: no animation, bone, slot or track.
    ZGameObject* player = ChildOf(mSpace, "Hollow");
    Place(player, {20.0f, 0.0f});
    auto body = std::make_unique<RigidBody>();
    body->mDynamic = true;
    body->mGravity = {0.0f, 0.0f}; // stays on the floor without the solver
    auto* hollowBody = static_cast<RigidBody*>(player->AddComponent(std::move(body)));
    auto collider = std::make_unique<Collider>();
    collider->mPositionOffset = {0.0f, 0.5f};
    player->AddComponent(std::move(collider));
    player->AddComponent(std::make_unique<Aiming>());
    auto skeleton = std::make_unique<SpineSkeletonComp>();
    // Nothing exists at this path. The component is present but holds no skeleton data, so the
    // script does find a Skeleton, unlike the bare object above, and has to cope with each lookup
    // that fails.
    skeleton->mPath = "Data/Spine/missing/export/missing";
    skeleton->LoadData();
    skeleton->CreateSkeleton();
    auto* hollowSkeleton =
        static_cast<SpineSkeletonComp*>(player->AddComponent(std::move(skeleton)));
    auto* states =
        static_cast<MovementStates*>(player->AddComponent(std::make_unique<MovementStates>()));
    ASSERT_FALSE(hollowSkeleton->HasSkeletonData());
    EXPECT_EQ(states->CurrentEntry(0), nullptr);

    // Walk, jump (which waits for an event that never comes) and the ending.
    Press(kD);
    // The script sets the acceleration and the body then turns it into movement. Both are called
    // by hand in this order, as the fixture's step is not used here.
    for (int i = 0; i < 30; ++i)
    {
        states->Update();
        hollowBody->Update();
    }
    EXPECT_EQ(states->CurrentState(), MoveState::Walk);
    EXPECT_GT(player->mTransform->mLocal.positionX, 20.0f);
    Release(kD);
    states->Update();
    EXPECT_EQ(states->CurrentState(), MoveState::Idle);
    states->SetState(MoveState::Jump);
    states->Update();
    // The update before this one carries out the change to Jump; this one runs the Jump row, which
    // stays because its event has not come.
    states->Update();
    EXPECT_EQ(states->CurrentState(), MoveState::Jump);
    // A bone that cannot be found gives the object's own position, so whatever is aimed from the
    // arm still starts at the player.
    EXPECT_EQ(states->BoneWorldPosition("Arm_Cursed").x, player->mTransform->mWorld.positionX);
    states->SetMaskSkin(3);
    // A single update has to complete the ending. If an empty track counted as still playing, the
    // ending would wait forever and the script would never switch off.
    states->LevelEnding = true;
    states->Update(); // an empty track has played through
    EXPECT_FALSE(states->LevelEnding);
    EXPECT_FALSE(states->mActive);
    EXPECT_EQ(states->CurrentEntry(0), nullptr);
}

TEST_F(MovementStatesTest, TheEndFaderCoversTheViewOverThePlayer)
{
    // The file gives scale 1, position 0 and Z-order 0, so the different values checked below must
    // come from the script and not from the archetype.
    mScratch.Write("Data/Archtypes/fadertolast.json",
                   R"({"..Main": {".name": "Fader", "Orientation": 0.0,
                       "Position": {"x": 0.0, "y": 0.0}, "Scale": {"x": 1.0, "y": 1.0},
                       "Z-Order": 0.0, "children": null,
                       "comps": [{".type": "TransformComp", "position": {"x": 0.0, "y": 0.0},
                                  "rotation": 0.0, "scale": {"x": 1.0, "y": 1.0}}]}})");
    Editor::GetInstance()->mCurrentFile = "finallevel.json";
    Place(mPlayer, {4.0f, -15.0f});
    mStates->Update();
    EXPECT_FALSE(mStates->mActive);
    ASSERT_EQ(CountNamed("Fader"), 1u);
    // The fader is the newest child of the space, so it is the last one in the list.
    const ZGameObject* fader = mSpace->mChildren.back();
    // Nothing recomputes the world block from the local one between the Update and these checks,
    // so the script has to fill in both.
    for (const Transform* block : {&fader->mTransform->mLocal, &fader->mTransform->mWorld})
    {
        EXPECT_FLOAT_EQ(block->zOrder, 50.0f);
        EXPECT_FLOAT_EQ(block->positionX, 4.0f);
        EXPECT_FLOAT_EQ(block->positionY, -15.0f);
        EXPECT_FLOAT_EQ(block->scaleX, 800.0f);
        EXPECT_FLOAT_EQ(block->scaleY, 400.0f);
    }
}
