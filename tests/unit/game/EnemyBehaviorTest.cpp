// The enemy script: its set-up, its JSON keys, the vision cone, what a
// sighting does (caught in light, noticed in the dark), the arm's hit, and the
// light cone it carries.
#include "game/EnemyBehavior.h"

#include "core/Random.h"
#include "core/WorldQueries.h"
#include "game/GameManager.h"
#include "game/Path2D.h"
#include "graphics/Lighting.h"
#include "graphics/Renderable.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonData.h"
#include "spine/Skin.h"
#include "support/EnemyFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace
{
// The cone sprite as the game's archetype has it: 15.18 x 6.024, Z 1.5.
const char* const kLightConeArchetype = R"({"..Main": {".name": "LightCone", "Orientation": 0.0,
    "Position": {"x": 0.0, "y": 0.0}, "Scale": {"x": 15.18, "y": 6.024}, "Z-Order": 1.5,
    "children": null,
    "comps": [{".type": "TransformComp", "position": {"x": 0.0, "y": 0.0}, "rotation": 0.0,
               "scale": {"x": 15.18, "y": 6.024}},
              {".type": "Renderable", "delay": 0.016, "filenameDay": "Data/Sprites/LightCone.png",
               "filenameNight": "Data/Sprites/LightCone_night.png", "frames": 1, "mAlpha": 1.0,
               "mBlendParamDST": 0, "mBlendParamSRC": 4, "mBlendingFunction": 0,
               "mBorderMode": 2, "mBrightness": 0.0, "mColorShift.b": 0.0,
               "mColorShift.g": 0.0, "mColorShift.r": 0.0, "mContrast": 1.0, "mLoop": true,
               "mSaturation": 0.5, "mTargetCameraName": "", "mTargetSpaceName": "",
               "mTargeting": false, "mTexSize": {"x": 1.0, "y": 1.0}}]}})";

// An empty string stands for no skin at all, so a test fails on a comparison instead of following
// a null pointer.
std::string SkinOf(const SpineSkeletonComp& skeleton)
{
    const spine::Skin* skin = skeleton.mSkeleton->GetSkin();
    return skin != nullptr ? skin->GetName() : std::string();
}

// Counts the copies, because a plain test for the tag would not show that it had been added twice.
int CountTag(const ZGameObject& object, const std::string& tag)
{
    int count = 0;
    for (const std::string& t : object.mTags)
        count += t == tag ? 1 : 0;
    return count;
}
} // namespace

// Adds to the enemy fixture what these tests need: creators for the components that are built from
// JSON by type name, and the cone archetype on disk. Tests that want it missing delete the file
// again.
class EnemyBehaviorTest : public EnemyFixture
{
protected:
    void SetUp() override
    {
        EnemyFixture::SetUp();
        Factory& factory = *Factory::GetInstance();
        RegisterCreator<SpineSkeletonComp>(factory);
        RegisterCreator<Path2D>(factory);
        RegisterCreator<EnemyBehavior>(factory);
        // Written before any enemy exists, because an enemy looks for this file during its
        // updates.
        mScratch.Write("Data/Archtypes/lightcone.json", kLightConeArchetype);
    }

    // A switched-on light over the player, reaching far.
    ZGameObject* MakeLight()
    {
        // Put at the player's own position with a radius of 100, so the player is lit and a
        // sighting counts as one in the light.
        ZGameObject* lamp = ChildOf(mSpace, "Lamp");
        Place(lamp, PlayerPosition());
        auto lighting = std::make_unique<Lighting>();
        lighting->mRadius = 100.0f;
        lamp->AddComponent(std::move(lighting));
        return lamp;
    }
};

// --- set-up ----------------------------------------------------------------------------

TEST_F(EnemyBehaviorTest, InitializeBuildsTheMachineWithWalkPathFirst)
{
    const Enemy enemy = MakeEnemy({});
    EnemyBehavior& e = *enemy.behavior;
    // The order is part of the check, as whole vectors are compared. SwitchLightOn is a member too
    // but belongs to no machine, which the null mMachine below confirms.
    const std::vector<State*> expected{&e.Flip,      &e.WalkPath, &e.GoToLight,  &e.GoToSound,
                                       &e.StayAlert, &e.Dead,     &e.TochoEnemy, &e.TochoAlert,
                                       &e.Observe,   &e.Scared,   &e.EnterDoor,  &e.ExitDoor};
    EXPECT_EQ(e.Machine.mStates, expected);
    // The initial state is named explicitly; it is not the first of the list, which is Flip.
    EXPECT_EQ(e.Machine.mInitial, &e.WalkPath);
    // Initialize only chooses the state. Nothing is entered until the first update, so there is no
    // current state yet.
    EXPECT_EQ(e.Machine.mCurrent, nullptr);
    EXPECT_EQ(e.Machine.mObject, enemy.object);
    EXPECT_EQ(e.Machine.mOwner, nullptr);
    EXPECT_EQ(e.SwitchLightOn.mMachine, nullptr);
    EXPECT_EQ(e.WalkPath.mName, "unnamed");

    EXPECT_EQ(e.Path, enemy.path);
    EXPECT_EQ(e.Skeleton, enemy.skeleton);
    EXPECT_FLOAT_EQ(e.HomePosition.x, -5.0f);
    EXPECT_FLOAT_EQ(e.HomePosition.y, 0.0f);
    ASSERT_EQ(e.PatrolPoints.size(), enemy.path->Points.size());
    EXPECT_FLOAT_EQ(enemy.skeleton->mOffsetY, -2.0f);
    EXPECT_EQ(e.ReturnState, nullptr);
    EXPECT_TRUE(e.Hittable);

    // The first update enters WalkPath.
    Step();
    EXPECT_EQ(e.Machine.mCurrent, &e.WalkPath);
}

TEST_F(EnemyBehaviorTest, InitializeTagsTheEnemyOnceAndKeepsItsPatrol)
{
    ZGameObject* object = ChildOf(mSpace, "Enemy");
    Place(object, {3.0f, 1.0f});
    // The tag is there beforehand, so adding it blindly would make the count below 2.
    object->mTags = {"Target"};
    auto path = std::make_unique<Path2D>();
    path->AddPoint(0.0f, {0.0f, 0.0f});
    path->AddPoint(2.0f, {4.0f, 0.0f});
    // The path goes on before the behaviour, which looks for it and takes over its points while
    // being added.
    object->AddComponent(std::move(path));
    const auto* e =
        static_cast<EnemyBehavior*>(object->AddComponent(std::make_unique<EnemyBehavior>()));

    EXPECT_EQ(CountTag(*object, "Target"), 1);
    EXPECT_EQ(CountTag(*object, "GAIZTO"), 1);
    ASSERT_EQ(e->PatrolPoints.size(), 2u);
    EXPECT_FLOAT_EQ(e->PatrolPoints[1].time, 2.0f);
    EXPECT_FLOAT_EQ(e->PatrolPoints[1].position.x, 4.0f);
    EXPECT_FLOAT_EQ(e->HomePosition.x, 3.0f);
    EXPECT_FLOAT_EQ(e->HomePosition.y, 1.0f);
}

TEST_F(EnemyBehaviorTest, SkinsComeFromTheSharedGeneratorOneDrawPerEnemy)
{
    // Seed 1 draws 41, 18467, 6334: skins 2, (helmet: the default), 5.
    const Enemy first = MakeEnemy({});
    // A helmeted enemy wears the default skin but still uses up 18467. If it did not draw, the
    // third enemy would get that number instead of 6334.
    const Enemy helmeted = MakeEnemy({.helmet = true});
    const Enemy third = MakeEnemy({});
    EXPECT_EQ(SkinOf(*first.skeleton), "Enemy_2");
    EXPECT_EQ(SkinOf(*helmeted.skeleton), "default");
    EXPECT_EQ(SkinOf(*third.skeleton), "Enemy_5");
}

TEST_F(EnemyBehaviorTest, AHelmetedEnemyStaysDrawnLargerAfterTheWorldUpdate)
{
    const Enemy helmeted = MakeEnemy({.helmet = true});
    const Enemy bare = MakeEnemy({.at = {-30.0f, 0.0f}});
    // World transforms are worked out again from the local ones, so the 1.1 survives only because
    // it was stored in the local scale.
    UpdateAllTransforms();
    EXPECT_FLOAT_EQ(helmeted.object->mTransform->mWorld.scaleX, 1.1f);
    EXPECT_FLOAT_EQ(helmeted.object->mTransform->mWorld.scaleY, 1.1f);
    EXPECT_FLOAT_EQ(bare.object->mTransform->mWorld.scaleX, 1.0f);

    // Entering WalkPath makes an enemy without a helmet 1.5 times larger.
    StepN(3);
    // The helmeted enemy enters WalkPath as well and must keep its 1.1, so the 1.5 goes to bare
    // ones alone.
    EXPECT_FLOAT_EQ(helmeted.object->mTransform->mWorld.scaleX, 1.1f);
    EXPECT_FLOAT_EQ(bare.object->mTransform->mWorld.scaleX, 1.5f);
    EXPECT_FLOAT_EQ(bare.object->mTransform->mWorld.scaleY, 1.5f);
}

TEST_F(EnemyBehaviorTest, AnEnemyWithoutAPathOrASkeletonRunsAndSeesNothing)
{
    // This one stands where a complete enemy would see the player, so only the missing path can
    // explain why it sees nothing.
    const Enemy noPath = MakeEnemy({.withPath = false});
    const Enemy noSkeleton = MakeEnemy({.at = {-6.0f, 0.0f}, .withSkeleton = false});
    EXPECT_TRUE(noPath.behavior->PatrolPoints.empty());
    StepN(5);
    // The list copies the small Enemy records, but their pointers still lead to the enemies that
    // were stepped.
    for (const Enemy& enemy : {noPath, noSkeleton})
    {
        EXPECT_EQ(enemy.behavior->Machine.mCurrent, &enemy.behavior->WalkPath);
        EXPECT_FALSE(enemy.behavior->CanSee(PlayerPosition()));
        EXPECT_FALSE(enemy.behavior->NoticedInDark);
    }
    EXPECT_FALSE(Restarting());
}

// --- files ---------------------------------------------------------------------------------

TEST_F(EnemyBehaviorTest, JsonReadsHelmetAndAnyNumberAsConeRange)
{
    struct Case
    {
        nlohmann::json in;
        bool helmet;
        float coneRange;
    };
    // The library turns integers and booleans into a float when asked for one, so 7 is read as 7.0
    // and true as 1.0.
    const std::vector<Case> cases{
        {{{"Helmet", true}, {"ConeRange", 2.5}}, true, 2.5f},
        {{{"Helmet", false}, {"ConeRange", 7}}, false, 7.0f},
        {{{"Helmet", false}, {"ConeRange", true}}, false, 1.0f},
    };
    for (const Case& c : cases)
    {
        EnemyBehavior e;
        e.FromJson(c.in);
        EXPECT_EQ(e.Helmet, c.helmet) << c.in;
        EXPECT_FLOAT_EQ(e.ConeRange, c.coneRange) << c.in;

        nlohmann::json out;
        e.ToJson(out);
        EXPECT_EQ(out["Helmet"], c.helmet);
        // Whatever type was read, the range is written back as a float, so an integer 7 does not
        // come out as an integer.
        EXPECT_TRUE(out["ConeRange"].is_number_float());
        EXPECT_FLOAT_EQ(out["ConeRange"].get<float>(), c.coneRange);
    }
}

TEST_F(EnemyBehaviorTest, JsonTypeErrorsAreTheLibrarys)
{
    struct Case
    {
        nlohmann::json in;
        const char* message;
    };
    // Helmet is strict where ConeRange is lenient: a 1 is refused as a boolean, while true was
    // accepted as a number. The full texts are compared, so wrapping or rewording the library's
    // error would fail here.
    const std::vector<Case> cases{
        {{{"Helmet", 1}, {"ConeRange", 2.0}},
         "[json.exception.type_error.302] type must be boolean, but is number"},
        {{{"Helmet", true}, {"ConeRange", "far"}},
         "[json.exception.type_error.302] type must be number, but is string"},
    };
    for (const Case& c : cases)
    {
        EnemyBehavior e;
        try
        {
            e.FromJson(c.in);
            // Reached only if FromJson returns normally; without it a missing error would let the
            // test pass.
            ADD_FAILURE() << "no error for " << c.in;
        }
        catch (const nlohmann::json::type_error& error)
        {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST_F(EnemyBehaviorTest, AnEnemyReadFromItsFileFindsItsPathAndSkeleton)
{
    ZGameObject* guard = ChildOf(mSpace, "Guard");
    // The skeleton and path are listed before the behaviour, so both are already on the object
    // when the behaviour looks for them.
    guard->FromJson(nlohmann::json::parse(R"({".name": "Guard", "Orientation": 0.0,
        "Position": {"x": -1.5, "y": -1.5}, "Scale": {"x": 1.0, "y": 1.0}, "Z-Order": 2.0,
        "children": null,
        "comps": [{".type": "TransformComp", "position": {"x": -1.5, "y": -1.5},
                   "rotation": 0.0, "scale": {"x": 1.0, "y": 1.0}},
                  {".type": "SpineSkeletonComp", "AnimName": "Walk",
                   "Path": "Data/Spine/enemy/export/enemy", "active": true, "flip": 1,
                   "loop": true},
                  {".type": "Path2D", "PingPong": true,
                   "PointArray": [{"t": 0.0, "x": 0.0, "y": 0.0}, {"t": 3.0, "x": 3.0, "y": 0.0}]},
                  {".type": "EnemyBehavior", "ConeRange": 10.0, "Helmet": true}]})"));
    const auto* e = guard->GetExactComponent<EnemyBehavior>();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->Helmet);
    EXPECT_FLOAT_EQ(e->ConeRange, 10.0f);
    EXPECT_EQ(e->Path, guard->GetExactComponent<Path2D>());
    EXPECT_EQ(e->Skeleton, guard->GetExactComponent<SpineSkeletonComp>());
    EXPECT_EQ(e->PatrolPoints.size(), 2u);
    // The file gives a scale of 1.0; the helmet raises it to 1.1 while the enemy is being loaded.
    EXPECT_FLOAT_EQ(guard->mTransform->mLocal.scaleX, 1.1f);
}

// --- the vision cone --------------------------------------------------------------------------

struct SightCase
{
    const char* name;
    // Range handed to the enemy; 0 counts as unset and is replaced at the first look.
    float coneRange;
    // 1 faces right and -1 faces left.
    int flip;
    float rotation; // radians
    Vec2 point;     // from the enemy's position
    bool seen;
};

// GoogleTest uses this to show the parameter in its messages; without it the raw bytes of the
// struct would be printed.
std::ostream& operator<<(std::ostream& out, const SightCase& c)
{
    return out << c.name;
}

// Joins the fixture with the parameter, so every case starts in a fresh world with the same
// set-up.
class EnemySightTest : public EnemyBehaviorTest, public ::testing::WithParamInterface<SightCase>
{
};

TEST_P(EnemySightTest, TheConeSeesTheMiddleOrTheHead)
{
    const SightCase& c = GetParam();
    // Away from the origin in both directions, so a cone that forgot to subtract the enemy's
    // position would give wrong answers.
    const Vec2 at{-20.0f, 3.0f};
    const Enemy enemy = MakeEnemy({.at = at, .coneRange = c.coneRange, .flip = c.flip});
    // The rotation is set after the enemy has been made, so the world transform has to be
    // refreshed before the look.
    enemy.object->mTransform->mLocal.rotation = c.rotation;
    enemy.object->UpdateWorldTransform();
    EXPECT_EQ(enemy.behavior->CanSee(Add(at, c.point)), c.seen);
}

constexpr float kQuarterTurn = 1.5707964f;

// At a distance d ahead the cone reaches d x tan 15 degrees up and down, 2.14 at 8. The head is 2
// above the middle, and one of the two inside is enough. HigherMiddle passes with 2.0 against
// 2.14, and TooHigh fails with 2.7 and 4.7. TooLow has the middle 5 and the head 3 below, both
// outside. For a range of 0.1 the far edge is at 0.0966, so 0.05 is seen. The last argument turns
// each name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    EnemyBehavior, EnemySightTest,
    ::testing::Values(
        // 10 x cos 15 degrees = 9.66 ahead at the eye's height.
        SightCase{"NineAhead", 10.0f, 1, 0.0f, {9.0f, 0.0f}, true},
        SightCase{"PastTheFarEdge", 10.0f, 1, 0.0f, {9.7f, 0.0f}, false},
        SightCase{"Behind", 10.0f, 1, 0.0f, {-3.0f, 0.0f}, false},
        SightCase{"AtTheEye", 10.0f, 1, 0.0f, {0.0f, 0.0f}, true},
        // Middle 2.5 below the eye (half-height 2.14 there), head 0.5 below.
        SightCase{"LowerHeadOnly", 10.0f, 1, 0.0f, {8.0f, -2.5f}, true},
        SightCase{"TooLow", 10.0f, 1, 0.0f, {8.0f, -5.0f}, false},
        SightCase{"HigherMiddle", 10.0f, 1, 0.0f, {8.0f, 2.0f}, true},
        SightCase{"TooHigh", 10.0f, 1, 0.0f, {8.0f, 2.7f}, false},
        SightCase{"FacingLeftAhead", 10.0f, -1, 0.0f, {-9.0f, 0.0f}, true},
        SightCase{"FacingLeftBehind", 10.0f, -1, 0.0f, {9.0f, 0.0f}, false},
        SightCase{"FacingLeftLowerHead", 10.0f, -1, 0.0f, {-8.0f, -2.5f}, true},
        // Turned a quarter up, the cone looks up from the eye.
        SightCase{"TurnedUp", 10.0f, 1, kQuarterTurn, {0.0f, 6.0f}, true},
        SightCase{"TurnedUpAhead", 10.0f, 1, kQuarterTurn, {6.0f, 0.0f}, false},
        // 0 becomes 10; 0.1 stays 0.1.
        SightCase{"ZeroRangeBecomesTen", 0.0f, 1, 0.0f, {9.0f, 0.0f}, true},
        SightCase{"TenthRangeTooShort", 0.1f, 1, 0.0f, {9.0f, 0.0f}, false},
        SightCase{"TenthRangeClose", 0.1f, 1, 0.0f, {0.05f, 0.0f}, true}),
    [](const ::testing::TestParamInfo<SightCase>& param) { return std::string(param.param.name); });

TEST_F(EnemyBehaviorTest, TheFirstLookFixesTheRangeAndMeasuresTheCone)
{
    const Enemy unset = MakeEnemy({.coneRange = 0.0f});
    const Enemy tenth = MakeEnemy({.coneRange = 0.1f});
    // The point is far outside both cones. A look that sees nothing must still settle the range
    // and the height, which other code then reads.
    unset.behavior->CanSee({100.0f, 100.0f});
    tenth.behavior->CanSee({100.0f, 100.0f});
    EXPECT_FLOAT_EQ(unset.behavior->ConeRange, 10.0f);
    EXPECT_FLOAT_EQ(tenth.behavior->ConeRange, 0.1f);
    // 2 x R x sin 15 degrees.
    EXPECT_NEAR(unset.behavior->ConeHeight, 5.176381f, 1e-5f);
    EXPECT_NEAR(tenth.behavior->ConeHeight, 0.0517638f, 1e-6f);
}

// --- what a sighting does ---------------------------------------------------------------------

TEST_F(EnemyBehaviorTest, ALitUnmaskedPlayerInViewIsCaught)
{
    MakeLight();
    const Enemy enemy = MakeEnemy({});
    // One step both enters WalkPath and looks, so the catch comes on the very first update.
    Step();
    EXPECT_TRUE(Restarting());
    // The catch plays on both figures: the enemy's alert and the player's own animation, each once
    // and without looping, the player's slowed to 0.6.
    EXPECT_EQ(AnimationOn(*enemy.skeleton, 0), "Alert");
    EXPECT_FALSE(enemy.skeleton->mAnimationState->GetCurrent(0)->GetLoop());
    EXPECT_EQ(TrackZeroAnimation(), "Caught");
    EXPECT_FLOAT_EQ(mStates->CurrentEntry(0)->GetTimeScale(), 0.6f);
    EXPECT_FALSE(mStates->CurrentEntry(0)->GetLoop());
    // Being caught and being noticed in the dark exclude each other, so a catch leaves this flag
    // alone.
    EXPECT_FALSE(enemy.behavior->NoticedInDark);
}

TEST_F(EnemyBehaviorTest, AMaskedPlayerIsIgnoredLitOrNot)
{
    mStates->MaskOn = true;
    // A helmeted enemy is used because it would react to either sighting: scared in the dark,
    // catching in the light. The first step is dark, the second lit.
    const Enemy enemy = MakeEnemy({.helmet = true});
    Step();
    MakeLight();
    Step();
    EXPECT_FALSE(Restarting());
    EXPECT_FALSE(enemy.behavior->NoticedInDark);
    EXPECT_EQ(enemy.behavior->Machine.mCurrent, &enemy.behavior->WalkPath);
    EXPECT_NE(TrackZeroAnimation(), "Caught");
}

TEST_F(EnemyBehaviorTest, APlayerOutOfViewIsNotCaught)
{
    MakeLight();
    MakeEnemy({.flip = -1}); // the player stands behind it
    StepN(3);
    EXPECT_FALSE(Restarting());
}

TEST_F(EnemyBehaviorTest, AnUnhelmetedEnemyNotesThePlayerInTheDarkOnce)
{
    const Enemy enemy = MakeEnemy({});
    Step();
    EXPECT_TRUE(enemy.behavior->NoticedInDark);
    // ReturnState is filled when a sighting interrupts the enemy. Still null, it shows that
    // noticing alone did not break off the patrol.
    EXPECT_EQ(enemy.behavior->ReturnState, nullptr);
    StepN(30);
    EXPECT_EQ(enemy.behavior->Machine.mCurrent, &enemy.behavior->WalkPath);
    EXPECT_TRUE(enemy.behavior->NoticedInDark); // for the rest of the level
    EXPECT_TRUE(enemy.behavior->Hittable);
    EXPECT_FALSE(Restarting());
}

TEST_F(EnemyBehaviorTest, AHelmetedEnemyIsScaredByThePlayerInTheDark)
{
    const Enemy enemy = MakeEnemy({.helmet = true});
    Step();
    EXPECT_TRUE(enemy.behavior->NoticedInDark);
    // The first step only records where to come back to and asks for the change; the machine is in
    // Scared after the next one.
    EXPECT_EQ(enemy.behavior->ReturnState, &enemy.behavior->WalkPath);
    Step();
    EXPECT_EQ(enemy.behavior->Machine.mCurrent, &enemy.behavior->Scared);
    EXPECT_FALSE(enemy.behavior->Hittable);
    EXPECT_FALSE(Restarting());
}

TEST_F(EnemyBehaviorTest, NoLookingWhileKnockedOutOrAtADoor)
{
    MakeLight();
    const Enemy enemy = MakeEnemy({.flip = -1}); // facing away at first
    Step();
    ASSERT_FALSE(Restarting());
    EnemyBehavior& e = *enemy.behavior;
    // WalkPath comes last as the counter-check: with the same light, place and facing it must lead
    // to a catch, which proves that the other three were blind because of their state.
    const std::vector<State*> states{&e.Dead, &e.EnterDoor, &e.ExitDoor, &e.WalkPath};
    for (std::size_t i = 0; i < states.size(); ++i)
    {
        // Turned away before the change, so the step that enters the new state cannot catch the
        // player by itself.
        enemy.skeleton->mFlip = -1;
        e.Machine.ChangeState(states[i]);
        Step();
        ASSERT_EQ(e.Machine.mCurrent, states[i]);
        enemy.skeleton->mFlip = 1; // the player stands in the cone now
        Step();
        EXPECT_EQ(Restarting(), states[i] == &e.WalkPath) << "state " << i;
        // The request stays set until someone clears it, and would otherwise count against the
        // next state.
        GameManager::GetInstance()->mRestartRequested = false;
    }
}

TEST_F(EnemyBehaviorTest, APlayerWithoutItsControllerOrFigureTakesNoPartInVision)
{
    MakeLight();
    mPlayer->mTags.clear(); // the fixture's player is no longer "the player"
    ZGameObject* bare = ChildOf(mSpace, "Bare");
    Place(bare, PlayerPosition());
    bare->mTags = {"Player"};
    // With a helmet, a sighting would show either way, as a restart in the light or as fear in the
    // dark.
    const Enemy enemy = MakeEnemy({.helmet = true});
    StepN(3);
    // The object is found by its tag alone; what it lacks is noticed only when the vision wants to
    // use it.
    EXPECT_EQ(enemy.behavior->Player, bare);
    EXPECT_FALSE(Restarting());
    EXPECT_FALSE(enemy.behavior->NoticedInDark);

    // A controller without a figure: still nothing to play the catch on.
    bare->AddComponent(std::make_unique<MovementStates>());
    StepN(3);
    EXPECT_FALSE(Restarting());
    EXPECT_FALSE(enemy.behavior->NoticedInDark);
    EXPECT_EQ(enemy.behavior->Machine.mCurrent, &enemy.behavior->WalkPath);
}

TEST_F(EnemyBehaviorTest, ThePlayerIsLookedForInTheEnemysSpaceOnly)
{
    mPlayer->mTags.clear();
    Space* other = NewSpace("Other");
    ZGameObject* elsewhere = ChildOf(other, "Elsewhere");
    elsewhere->mTags = {"Player"};
    const Enemy enemy = MakeEnemy({});
    StepN(2);
    EXPECT_EQ(enemy.behavior->Player, nullptr);
    // The search goes on while no player is known, so one step after the tag is back the pointer
    // is set.
    mPlayer->mTags = {"Player"};
    Step();
    EXPECT_EQ(enemy.behavior->Player, mPlayer);
}

// --- the arm's hit --------------------------------------------------------------------------

TEST_F(EnemyBehaviorTest, OnHitKnocksOutOrStuns)
{
    struct Case
    {
        bool helmet;
        bool walkingToNoise;
        // A function and not a pointer, because the states are members of an enemy that each case
        // creates only later.
        State* (*expected)(EnemyBehavior&);
    };
    // Without a helmet the hit knocks out in either case. With one it stuns, except on the way to
    // a noise, when the enemy simply stays in the state it was in.
    const std::vector<Case> cases{
        {false, false, [](EnemyBehavior& e) -> State* { return &e.Dead; }},
        {false, true, [](EnemyBehavior& e) -> State* { return &e.Dead; }},
        {true, false, [](EnemyBehavior& e) -> State* { return &e.TochoEnemy; }},
        {true, true, [](EnemyBehavior& e) -> State* { return &e.WalkPath; }}, // nothing
    };
    for (const Case& c : cases)
    {
        // Far from the player, so nothing is seen.
        const Enemy enemy = MakeEnemy({.at = {-40.0f, 0.0f}, .helmet = c.helmet});
        EnemyBehavior& e = *enemy.behavior;
        // Enters WalkPath first, so the hit meets a running machine and the last case has a state
        // to remain in.
        Step();
        e.WalkingToNoise = c.walkingToNoise;
        e.OnHit();
        // OnHit only asks for the new state; the machine has changed over after the following
        // update.
        Step();
        EXPECT_EQ(e.Machine.mCurrent, c.expected(e))
            << "helmet " << c.helmet << ", walking to a noise " << c.walkingToNoise;
    }
}

TEST_F(EnemyBehaviorTest, AKnockedOutEnemyHidesItsConeAtOnceAndItsFigureOnceTheFallHasPlayed)
{
    const Enemy enemy = MakeEnemy({.at = {-40.0f, 0.0f}});
    // The cone is made during an update, not when the enemy is added, so it can be fetched only
    // after this step.
    Step();
    ASSERT_NE(enemy.behavior->LightCone, nullptr);
    const auto* cone = enemy.behavior->LightCone->GetExactComponent<Renderable>();
    ASSERT_NE(cone, nullptr);
    EXPECT_TRUE(cone->mVisible);

    enemy.behavior->OnHit();
    Step();
    ASSERT_EQ(enemy.behavior->Machine.mCurrent, &enemy.behavior->Dead);
    EXPECT_FALSE(cone->mVisible);
    EXPECT_FALSE(enemy.object->HasTag("Target")); // the arm no longer aims at it
    EXPECT_TRUE(enemy.object->HasTag("GAIZTO"));
    EXPECT_EQ(AnimationOn(*enemy.skeleton, 0), "Muerte");
    // During the fall the figure is still drawn at its usual offset; only the cone has gone.
    EXPECT_FLOAT_EQ(enemy.skeleton->mOffsetY, -2.0f);

    const float fall = enemy.skeleton->FindAnimation("Muerte")->GetDuration();
    // Rounded up so that a part of a step counts as a whole one, with two more so that the end of
    // the animation has surely been noticed.
    const int steps = static_cast<int>(std::ceil(fall / static_cast<float>(kStep))) + 2;
    StepN(steps);
    // The figure is not switched off but drawn two million units away, so the skeleton itself is
    // still there and still animated.
    EXPECT_FLOAT_EQ(enemy.skeleton->mOffsetY, 2000000.0f);
    EXPECT_EQ(enemy.behavior->Machine.mCurrent, &enemy.behavior->Dead);
    EXPECT_FALSE(enemy.path->Moving);
}

TEST_F(EnemyBehaviorTest, DeadWithAnEmptyTrackLeavesTheFigureWhereItIs)
{
    const Enemy enemy = MakeEnemy({.at = {-40.0f, 0.0f}});
    Step();
    enemy.behavior->OnHit();
    Step();
    // An emptied track has no current entry, so the state cannot ask whether the fall is over. It
    // must cope with that and must not take it for a finished fall.
    enemy.skeleton->mAnimationState->ClearTrack(0);
    StepN(3);
    EXPECT_FLOAT_EQ(enemy.skeleton->mOffsetY, -2.0f);
}

// --- the light cone -------------------------------------------------------------------------

TEST_F(EnemyBehaviorTest, TheLightConeStretchesAheadOfTheEnemyAndMirrorsWithIt)
{
    const Enemy enemy = MakeEnemy({.at = {-40.0f, 2.0f}});
    Step();
    ZGameObject* coneObject = enemy.behavior->LightCone;
    ASSERT_NE(coneObject, nullptr);
    // The cone hangs under the space and not under the enemy, so it does not follow by itself: its
    // place has to be written anew as the enemy moves or turns.
    EXPECT_EQ(coneObject->mParent, mSpace);
    // A reference to the live transform, so the checks after later steps read the current values.
    const Transform& cone = coneObject->mTransform->mLocal;
    // Height and lift fixed at the spawn, from the archetype's length.
    EXPECT_FLOAT_EQ(cone.scaleY, 15.18f / 2.52f);
    EXPECT_FLOAT_EQ(cone.positionY, 2.57f);

    // Read after the first step, because ConeHeight is measured by the first look. With a range of
    // 10 the length is 5.176 + 10 = 15.176, and the sprite's middle lies half of that, 7.588,
    // ahead of the enemy.
    const float length = enemy.behavior->ConeHeight + enemy.behavior->ConeRange;
    StepN(2);
    EXPECT_FLOAT_EQ(cone.scaleX, length);
    EXPECT_FLOAT_EQ(cone.positionX, -40.0f + length / 2.0f);

    enemy.skeleton->mFlip = -1;
    StepN(2);
    // The negative width mirrors the sprite, and its middle moves to the other side, so the narrow
    // end stays at the enemy.
    EXPECT_FLOAT_EQ(cone.scaleX, -length);
    EXPECT_FLOAT_EQ(cone.positionX, -40.0f - length / 2.0f);
    EXPECT_FLOAT_EQ(cone.scaleY, 15.18f / 2.52f);
}

TEST_F(EnemyBehaviorTest, AMissingConeArchetypeIsLookedForAgain)
{
    // Takes away the file that SetUp wrote, before the enemy has had a chance to load it.
    std::filesystem::remove(mScratch.Path() / "Data/Archtypes/lightcone.json");
    const Enemy enemy = MakeEnemy({.at = {-40.0f, 0.0f}});
    StepN(2);
    EXPECT_EQ(enemy.behavior->LightCone, nullptr);
    // Without a cone the rest of the script must still run, so the enemy is on its patrol as
    // usual.
    EXPECT_EQ(enemy.behavior->Machine.mCurrent, &enemy.behavior->WalkPath);
    mScratch.Write("Data/Archtypes/lightcone.json", kLightConeArchetype);
    // A failed load is not remembered: one step after the file is back, the cone exists.
    Step();
    EXPECT_NE(enemy.behavior->LightCone, nullptr);
}

TEST_F(EnemyBehaviorTest, AnInactiveEnemyDoesNothing)
{
    MakeLight();
    const Enemy enemy = MakeEnemy({});
    // Switched off before the first step. Light, place and facing are those of the catch test, so
    // an active enemy would have asked for a restart.
    enemy.behavior->mActive = false;
    StepN(3);
    // Null shows that the machine was never started, not merely that the enemy did not look.
    EXPECT_EQ(enemy.behavior->Machine.mCurrent, nullptr);
    EXPECT_EQ(enemy.behavior->LightCone, nullptr);
    EXPECT_FALSE(Restarting());
}
