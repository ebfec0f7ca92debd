// Breakable jars and their noise: a jar breaks once, by the player's
// approach or the arm's hit; its noise source alerts the enemies within its
// radius and shows the noise skeleton; the breaking sound is spawned at the
// jar and plays at the effects level.
#include "game/GameplaySound.h"
#include "game/VasijaComp.h"

#include "audio/AudioCmpManager.h"
#include "audio/ChannelPool.h"
#include "audio/SoundListener.h"
#include "core/GlobalFlags.h"
#include "graphics/Texture.h"
#include "support/EnemyFixture.h"
#include "support/FakeSoundBackend.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

using nlohmann::json;

namespace
{
// The skeleton export a jar loads unless a test names another one in JarParts::skeletonExport.
constexpr const char* kNoiseExport = "Data/Spine/noise/export/noise";
// This path and the broken picture's both start with "Data/Sprites/Jar", the prefix by which
// TearDown finds what to erase. A jar picture under another prefix would stay loaded after the
// test.
constexpr const char* kJarPicture = "Data/Sprites/Jar.png";
constexpr const char* kBrokenJar = "Data/Sprites/Jar_Broken.png";

// True for one or several copies of the tag, so a test that cares about duplicates has to count
// them itself.
bool HasTag(const ZGameObject& object, const std::string& tag)
{
    return std::count(object.mTags.begin(), object.mTags.end(), tag) > 0;
}

// Local and world position are read separately because activating a noise writes the one and
// leaves the other, and several tests tell the two apart.
Vec2 LocalPosition(const ZGameObject& object)
{
    const Transform& local = object.mTransform->mLocal;
    return {local.positionX, local.positionY};
}

Vec2 WorldPosition(const ZGameObject& object)
{
    const Transform& world = object.mTransform->mWorld;
    return {world.positionX, world.positionY};
}

// The animation on `track` of a skeleton, or "" for none.
std::string AnimationOnTrack(const SpineSkeletonComp& skeleton, int track)
{
    // An empty track gives a null entry. Returning "" for it lets a comparison with an animation
    // name fail as a normal expectation instead of crashing.
    const spine::TrackEntry* entry = skeleton.mAnimationState->GetCurrent(track);
    return entry != nullptr && entry->GetAnimation() != nullptr ? entry->GetAnimation()->GetName()
                                                                : std::string();
}

// Which of a jar's components it is built with.
struct JarParts
{
    // The defaults build a complete jar; a test switches parts off by designated initialiser. A
    // part left out leaves its pointer in Jar null.
    bool sprite = true;
    bool skeleton = true;
    bool noise = true;
    std::string skeletonExport = kNoiseExport;
};

// Plain pointers for the test's convenience: the components were moved into the object, which owns
// them. The pointers of parts that were not asked for are null.
struct Jar
{
    ZGameObject* object = nullptr;
    Renderable* sprite = nullptr;
    SpineSkeletonComp* skeleton = nullptr;
    GameplaySound* noise = nullptr;
    VasijaComp* vasija = nullptr;
};

// Builds jars in the enemy fixture's space, with the shipped sound archetype and pictures under
// the scratch directory, and cleans the resource table of the jar pictures afterwards.
class JarTest : public EnemyFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first: copy_file makes no parent directories, so the scratch
        // Data/Archtypes must exist by the time the archetype is copied.
        EnemyFixture::SetUp();
        // The shipped breaking sound and its pictures.
        std::filesystem::copy_file(RepositoryData() / "Archtypes" / "VasijaSound.json",
                                   mScratch.Path() / "Data" / "Archtypes" / "VasijaSound.json");
        // A link is enough because the tests just read the pictures, and it puts the whole folder
        // under the relative path that the picture names use.
        std::filesystem::create_directory_symlink(RepositoryData() / "Sprites",
                                                  mScratch.Path() / "Data" / "Sprites");
        // Taken after the base set-up, so whatever that loaded also counts as loaded before and is
        // left alone by TearDown.
        for (const auto& [path, resource] : ResourceManager::GetInstance()->mResources)
            mPathsBefore.insert(path);
    }
    void TearDown() override
    {
        EnemyFixture::TearDown();
        // The jar pictures loaded here are forgotten with the jars, so other
        // tests may give those names pictures of their own.
        std::erase_if(ResourceManager::GetInstance()->mResources,
                      [this](const auto& entry) {
                          // Searching backwards from position 0 can match only at the start, so
                          // this is a prefix test: it takes Jar.png and Jar_Broken.png alike.
                          // Pictures that were in the table before the test are kept.
                          return entry.first.rfind("Data/Sprites/Jar", 0) == 0 &&
                                 !mPathsBefore.contains(entry.first);
                      });
    }

    // A jar as levels give it, directly in the space: Renderable,
    // SpineSkeletonComp (the noise export, hidden), GameplaySound, VasijaComp.
    Jar MakeJar(Vec2 at, Vec2 scale = {1.5f, 1.5f}, const JarParts& parts = {})
    {
        Jar jar;
        jar.object = ChildOf(mSpace, "Jar");
        // The object is placed before it gets components, so one that reads the transform while
        // being added already sees the final position and scale.
        Place(jar.object, at, scale);
        // The parts go in as sprite, skeleton, noise, then VasijaComp. A component that looks for
        // its neighbours while being added can find only those before it, so keep this order.
        if (parts.sprite)
            jar.sprite = static_cast<Renderable*>(
                jar.object->AddComponent(std::make_unique<Renderable>(kJarPicture, 0.016, 8)));
        if (parts.skeleton)
        {
            auto skeleton = std::make_unique<SpineSkeletonComp>();
            // Read before the skeleton joins the object, so its export and animation name are
            // already set when it is added.
            skeleton->FromJson({{"AnimName", "animation"},
                                {"Path", parts.skeletonExport},
                                {"active", false},
                                {"flip", 1},
                                {"loop", false}});
            jar.skeleton =
                static_cast<SpineSkeletonComp*>(jar.object->AddComponent(std::move(skeleton)));
        }
        if (parts.noise)
            jar.noise = static_cast<GameplaySound*>(
                jar.object->AddComponent(std::make_unique<GameplaySound>()));
        jar.vasija =
            static_cast<VasijaComp*>(jar.object->AddComponent(std::make_unique<VasijaComp>()));
        return jar;
    }

    // A jar far from the player, to be broken by hand or by the arm.
    Jar MakeDistantJar(Vec2 offset = {20.0f, 0.75f})
    {
        // At the default scale of 1.5 a jar breaks within 1.5 units of the player, so one 20 units
        // ahead stays whole through any steps the test runs.
        return MakeJar(Add(PlayerPosition(), offset));
    }

    std::set<std::string> mPathsBefore; // resources loaded before the test

    std::size_t Sounds() const { return CountNamed("VasijaSound"); }
    ZGameObject* FirstSound() const
    {
        // Spawned sounds get a number after their name, as in "VasijaSound_1", hence the prefix
        // test. Dead children are passed over, and null means there is no living sound.
        for (ZGameObject* child : mSpace->mChildren)
            if (child->mAlive && child->mName.rfind("VasijaSound", 0) == 0)
                return child;
        return nullptr;
    }
};

// --- breaking -----------------------------------------------------------------------

struct ApproachCase
{
    // Also becomes the last part of the test's name, so it must be unique among the cases and made
    // of letters and digits.
    const char* name;
    float distance; // from the player's feet to the jar, straight ahead
    bool breaks;
};

// GoogleTest prints the parameter with this operator; without it a failing case would be shown as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const ApproachCase& c)
{
    return out << c.name;
}

class JarApproachTest : public JarTest, public ::testing::WithParamInterface<ApproachCase>
{
};

TEST_P(JarApproachTest, AJarBreaksWhenThePlayerIsWithinItsWidth)
{
    const ApproachCase& c = GetParam();
    Step();                  // the player settles on the floor
    mBody->mDynamic = false; // and stays exactly there
    // Read after the settling step, so the case's distance is measured from where the player
    // really stands.
    const Vec2 player = PlayerPosition();
    const Jar jar = MakeJar({player.x + c.distance, player.y}, {1.5f, 1.5f});
    Step();
    // Guards the edge cases: if the player drifted by even a hundredth of a unit during the step,
    // the jar at 1.5 could fall outside or the one at 1.51 inside.
    ASSERT_EQ(PlayerPosition().x, player.x);
    ASSERT_EQ(PlayerPosition().y, player.y);
    // The three signs of a break go together: the jar's flag, its activated noise source and one
    // spawned sound. A jar out of reach shows none of them.
    EXPECT_EQ(jar.vasija->Broken, c.breaks);
    EXPECT_EQ(jar.noise->Activated, c.breaks);
    EXPECT_EQ(Sounds(), c.breaks ? 1u : 0u);
}

// With a scale of 1.5 the limit is inclusive: 1.5 breaks and 1.51 does not. The side does not
// matter, as -1.5 breaks too.
INSTANTIATE_TEST_SUITE_P(Jar, JarApproachTest,
                         ::testing::Values(ApproachCase{"Inside", 1.0f, true},
                                           ApproachCase{"AtItsWidth", 1.5f, true},
                                           ApproachCase{"JustBeyond", 1.51f, false},
                                           ApproachCase{"Behind", -1.5f, true}),
                         [](const ::testing::TestParamInfo<ApproachCase>& param)
                         { return std::string(param.param.name); });

TEST_F(JarTest, AJarBreaksOnceAndASecondApproachDoesNothing)
{
    Step();
    const Vec2 player = PlayerPosition();
    const Jar jar = MakeJar({player.x + 1.0f, player.y});
    // The enemy is 4 - 1 = 3 units from the jar, inside the noise radius of 5, so the first break
    // must alert it.
    const Enemy enemy = MakeEnemy({.at = {player.x + 4.0f, player.y}});
    Step();
    ASSERT_TRUE(jar.vasija->Broken);
    ASSERT_TRUE(enemy.behavior->HeardNoise);
    // Cleared by hand, so that a second alert would show up at the end of the test.
    enemy.behavior->HeardNoise = false;

    // Away and back again: the broken jar stays as it is.
    Place(jar.object, {player.x + 10.0f, player.y}, {1.5f, 1.5f});
    Step();
    // One unit is again within the width of 1.5, so a whole jar would break here. The direct
    // Break() that follows tries the other way in.
    Place(jar.object, {player.x + 1.0f, player.y}, {1.5f, 1.5f});
    Step();
    jar.vasija->Break();
    EXPECT_EQ(Sounds(), 1u);
    EXPECT_FALSE(enemy.behavior->HeardNoise);
}

TEST_F(JarTest, BreakingTakesTheArmsTagsAwayAndShowsTheBrokenJar)
{
    const Jar jar = MakeDistantJar();
    EXPECT_TRUE(HasTag(*jar.object, "Vasija"));
    EXPECT_TRUE(HasTag(*jar.object, "SoundOnActivation"));
    // The noise source and the jar both ask for "Target": it is there once.
    EXPECT_EQ(std::count(jar.object->mTags.begin(), jar.object->mTags.end(), "Target"), 1);

    jar.vasija->Break();
    EXPECT_FALSE(HasTag(*jar.object, "Vasija"));
    EXPECT_FALSE(HasTag(*jar.object, "Target"));
    // This tag outlasts the break, unlike the two above.
    EXPECT_TRUE(HasTag(*jar.object, "SoundOnActivation"));
    EXPECT_EQ(jar.sprite->filenameDay, kBrokenJar);
    EXPECT_EQ(jar.sprite->filenameNight, kBrokenJar);
    ASSERT_NE(jar.sprite->mDayTexture, nullptr);
    // Day and night share one texture, so the broken jar looks the same in both.
    EXPECT_EQ(jar.sprite->mNightTexture, jar.sprite->mDayTexture);
}

TEST_F(JarTest, EveryJarKeepsItsSizeWhenItBreaks)
{
    // A picture set outside loading sizes its object once it is loaded at 75
    // pixels or more on an axis; the broken jar is smaller, so no jar that
    // breaks after the first is resized.
    const bool savedLoadFinished = gObjectManager.mLoadFinished;
    // A global flag: it stands for a finished level load here, the condition under which setting a
    // picture can resize its object.
    gObjectManager.mLoadFinished = true;
    const Jar first = MakeDistantJar({20.0f, 0.75f});
    const Jar second = MakeDistantJar({30.0f, 0.75f});
    first.vasija->Break();
    second.vasija->Break();
    // Restored before the assertions, because a failing ASSERT returns at once and would leave the
    // flag changed for later tests.
    gObjectManager.mLoadFinished = savedLoadFinished;

    ASSERT_NE(second.sprite->mDayTexture, nullptr);
    // Both axes have to be under 75, since reaching it on one is enough for a resize.
    EXPECT_LT(second.sprite->mDayTexture->mWidth, 75);
    EXPECT_LT(second.sprite->mDayTexture->mHeight, 75);
    // The second jar finds the broken picture already loaded by the first, which is the case that
    // could resize it. Both must keep the 1.5 they were built with.
    for (const Jar& jar : {first, second})
    {
        EXPECT_EQ(jar.object->mTransform->mLocal.scaleX, 1.5f);
        EXPECT_EQ(jar.object->mTransform->mLocal.scaleY, 1.5f);
    }
}

TEST_F(JarTest, AJarWithoutItsNoiseSourceOrSpriteStillBreaks)
{
    // The enemy stands at 22, between the jars at 20 and 24. Both are 2 units away, well within
    // the radius of 5, so the bare jar's silence cannot come from distance.
    const Enemy enemy = MakeEnemy({.at = Add(PlayerPosition(), {22.0f, 0.75f})});
    const Jar jar = MakeDistantJar(); // for comparison: this one alerts
    const Jar bare = MakeJar(Add(PlayerPosition(), {24.0f, 0.75f}), {1.5f, 1.5f},
                             {.sprite = false, .skeleton = false, .noise = false});
    bare.vasija->Break();
    EXPECT_TRUE(bare.vasija->Broken);
    EXPECT_FALSE(HasTag(*bare.object, "Vasija"));
    EXPECT_FALSE(enemy.behavior->HeardNoise); // silent for the enemies
    // The sound is spawned without any GameplaySound on the object, so it does not depend on the
    // noise source.
    EXPECT_EQ(Sounds(), 1u);                  // but heard by the player

    jar.vasija->Break();
    EXPECT_TRUE(enemy.behavior->HeardNoise);
}

TEST_F(JarTest, WithoutAPlayerAJarDoesNotBreakByProximity)
{
    // At distance 0 the jar would break at once if the player could be found.
    const Jar jar = MakeJar(PlayerPosition());
    mPlayer->RemoveComponent(mStates)->Shutdown();
    // The fixture's pointer is cleared because the component it named has been removed.
    mStates = nullptr;
    // Updates the scripts directly instead of running a whole game step.
    AnimatorMGR::GetInstance()->Update();
    EXPECT_FALSE(jar.vasija->Broken);
}

// --- the arm's hit ---------------------------------------------------------------------

class JarHitTest : public JarTest
{
protected:
    void SetUp() override
    {
        JarTest::SetUp();
        Step(); // standing in Idle, the arm bones measured
        // A fatal failure in SetUp keeps the test body from running, so no throw starts from an
        // unexpected state.
        ASSERT_EQ(mStates->CurrentState(), MoveState::Idle);
    }

    // The throw that ends on `target`, from its start to its end.
    void ThrowAt(ZGameObject* target)
    {
        // Set before the enter action runs, so the throw has its target from the first moment.
        mStates->ThrowTarget = target;
        StateTable& table = mStates->StateTables.front();
        table.SetState(MoveState::ArmThrow);
        // SetState leaves the new state in mNext; the switch and the enter action are done by hand
        // here, so the throw starts now and not in a later step.
        table.mCurrent = table.mNext;
        table.mCurrent->mEnter();
        // The limit of 200 steps keeps a throw that never ends from hanging the run; the callers
        // then fail on their check for ArmReturn.
        for (int steps = 0; mStates->CurrentState() == MoveState::ArmThrow && steps < 200; ++steps)
            Step();
    }

    // A jar of unit width 5 units ahead of the arm: out of the player's reach.
    Jar JarAheadOfTheArm() { return MakeJar(Add(mStates->ArmOrigin, {5.0f, 0.0f}), {1.0f, 1.0f}); }
};

TEST_F(JarHitTest, TheArmBreaksAWholeJar)
{
    const Jar jar = JarAheadOfTheArm();
    // Three units past the jar, so within its noise radius of 5.
    const Enemy enemy = MakeEnemy({.at = Add(WorldPosition(*jar.object), {3.0f, 0.0f})});
    ThrowAt(jar.object);
    // Shows that the throw ended by itself and not at the step limit.
    EXPECT_EQ(mStates->CurrentState(), MoveState::ArmReturn);
    EXPECT_TRUE(jar.vasija->Broken);
    EXPECT_TRUE(enemy.behavior->HeardNoise);
    EXPECT_EQ(Sounds(), 1u);
}

TEST_F(JarHitTest, TheArmsHitOnABrokenJarDoesNothing)
{
    const Jar jar = JarAheadOfTheArm();
    const Enemy enemy = MakeEnemy({.at = Add(WorldPosition(*jar.object), {3.0f, 0.0f})});
    jar.vasija->Break();
    // The break just above has alerted the enemy, so the flag is cleared to reveal any alert from
    // the arm's hit.
    enemy.behavior->HeardNoise = false;
    // Copied after the break, when the arm's tags are already gone, so the comparison shows only
    // what the hit changes.
    const std::vector<std::string> tags = jar.object->mTags;

    ThrowAt(jar.object);
    EXPECT_EQ(mStates->CurrentState(), MoveState::ArmReturn);
    EXPECT_EQ(Sounds(), 1u);
    EXPECT_FALSE(enemy.behavior->HeardNoise);
    EXPECT_EQ(jar.object->mTags, tags);
}

// --- the noise --------------------------------------------------------------------------

struct HearingCase
{
    const char* name;
    // Positive x is ahead and positive y is up, from the source to the enemy.
    Vec2 offset; // of the enemy from the noise source
    bool hears;
};

std::ostream& operator<<(std::ostream& out, const HearingCase& c)
{
    return out << c.name;
}

class NoiseHearingTest : public JarTest, public ::testing::WithParamInterface<HearingCase>
{
};

TEST_P(NoiseHearingTest, ANoiseOfRadiusFiveAlertsTheEnemiesWithinFive)
{
    const HearingCase& c = GetParam();
    // Out of the player's reach, and no step runs in this test, so the noise is activated only by
    // the direct call.
    const Jar jar = MakeDistantJar({30.0f, 3.0f});
    // The cases are laid out around a default radius of 5; if that default changes, this stops the
    // test before they mislead.
    ASSERT_EQ(jar.noise->Radius, 5.0f);
    // The world position is what the enemy is told, so it is the one to measure from and compare
    // with.
    const Vec2 source = WorldPosition(*jar.object);
    const Enemy enemy = MakeEnemy({.at = Add(source, c.offset)});

    jar.noise->Activate();
    EXPECT_TRUE(jar.noise->Activated);
    EXPECT_EQ(enemy.behavior->HeardNoise, c.hears);
    if (c.hears)
    {
        EXPECT_EQ(enemy.behavior->NoisePosition.x, source.x);
        EXPECT_EQ(enemy.behavior->NoisePosition.y, source.y);
    }
    else
    {
        // An enemy out of range is not written to at all: its noise position keeps the initial
        // zeros.
        EXPECT_EQ(enemy.behavior->NoisePosition.x, 0.0f);
        EXPECT_EQ(enemy.behavior->NoisePosition.y, 0.0f);
    }
}

// The limit is inclusive and measured in a straight line: (3, -4) gives the root of 9 + 16,
// exactly 5, and is heard, though its axes add up to 7. At 5.01 the noise is missed in either
// direction.
INSTANTIATE_TEST_SUITE_P(Jar, NoiseHearingTest,
                         ::testing::Values(HearingCase{"AtFiveAhead", {5.0f, 0.0f}, true},
                                           HearingCase{"AtFiveAslant", {3.0f, -4.0f}, true},
                                           HearingCase{"Near", {-1.0f, 0.5f}, true},
                                           HearingCase{"AtFivePointZeroOne", {-5.01f, 0.0f}, false},
                                           HearingCase{"AboveBeyond", {0.0f, 5.01f}, false}),
                         [](const ::testing::TestParamInfo<HearingCase>& param)
                         { return std::string(param.param.name); });

TEST_F(JarTest, EnemiesThatComeIntoTheRadiusLaterAreNotAlerted)
{
    const Jar jar = MakeDistantJar({30.0f, 3.0f});
    const Vec2 source = WorldPosition(*jar.object);
    // Eight units is outside the radius of 5 when the noise starts.
    const Enemy enemy = MakeEnemy({.at = Add(source, {8.0f, 0.0f})});
    jar.noise->Activate();
    // Now well inside, but the enemies are looked up once, at activation, so the following step
    // alerts nobody.
    Place(enemy.object, Add(source, {1.0f, 0.0f}));
    Step();
    EXPECT_FALSE(enemy.behavior->HeardNoise);
}

TEST_F(JarTest, TheRadiusIsReadAsANumber)
{
    // Needs no owner: reading and writing the radius works on a component that was never added to
    // an object.
    GameplaySound noise;
    for (const auto& [value, radius] :
         std::vector<std::pair<json, float>>{{7, 7.0f}, {2.5, 2.5f}, {true, 1.0f}})
    {
        noise.FromJson({{"Radius", value}});
        EXPECT_EQ(noise.Radius, radius) << value;
        json out;
        noise.ToJson(out);
        EXPECT_EQ(out, json({{"Radius", radius}}));
        // The comparison above would also accept an integer 7 for 7.0, since nlohmann compares
        // numbers by value. This check pins the stored type.
        EXPECT_TRUE(out.at("Radius").is_number_float());
    }
    // Caught by hand and not with EXPECT_THROW, so that the message can be checked too.
    try
    {
        noise.FromJson({{"Radius", "5"}});
        ADD_FAILURE() << "a string radius was read";
    }
    catch (const json::type_error& error)
    {
        EXPECT_NE(std::string(error.what()).find("type must be number, but is string"),
                  std::string::npos);
    }
    // A missing radius is an error; it does not fall back to the default.
    EXPECT_THROW(noise.FromJson(json::object()), json::out_of_range);
}

// --- the noise skeleton ----------------------------------------------------------------------

TEST_F(JarTest, TheNoiseWaitsOnTrackTwoHiddenUntilActivated)
{
    const Jar jar = MakeDistantJar();
    // Already there with no step run, so the animation is queued while the jar is being built.
    const spine::TrackEntry* waiting = jar.skeleton->mAnimationState->GetCurrent(2);
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(AnimationOnTrack(*jar.skeleton, 2), "animation");
    EXPECT_FALSE(waiting->GetLoop());

    jar.skeleton->SetActive(true); // the game step hides it again
    Step();
    // Checked over two steps, since the hiding has to go on for as long as the noise has not been
    // activated.
    EXPECT_FALSE(jar.skeleton->mActive);
    Step();
    EXPECT_FALSE(jar.skeleton->mActive);
}

TEST_F(JarTest, ActivationShowsTheNoiseAndPlaysItOnceFromTheStart)
{
    const Jar jar = MakeDistantJar();
    // These four fields get the opposite of what activation should leave, so a field that it
    // forgot to write would show.
    jar.skeleton->mVisible = false;
    jar.skeleton->mPaused = true;
    jar.skeleton->mLoop = true;
    jar.skeleton->mAnimTimer = 0.7;

    jar.noise->Activate();
    EXPECT_TRUE(jar.skeleton->mActive);
    EXPECT_TRUE(jar.skeleton->mVisible);
    EXPECT_FALSE(jar.skeleton->mPaused);
    EXPECT_FALSE(jar.skeleton->mLoop);
    EXPECT_EQ(jar.skeleton->mAnimTimer, 0.0);
    const spine::TrackEntry* noise = jar.skeleton->mAnimationState->GetCurrent(2);
    ASSERT_NE(noise, nullptr);
    EXPECT_EQ(AnimationOnTrack(*jar.skeleton, 2), "animation");
    EXPECT_FALSE(noise->GetLoop());
    // The animation was already waiting on this track; a time of zero shows it starts afresh.
    EXPECT_EQ(noise->GetTrackTime(), 0.0f);

    // Shown from now on.
    StepN(3);
    // Before activation a single step is enough to hide the skeleton, so still being active after
    // three shows that the hiding has stopped.
    EXPECT_TRUE(jar.skeleton->mActive);
}

TEST_F(JarTest, AnExportWithoutTheNoiseAnimationPlaysNothingOnTrackTwo)
{
    // The character export has no animation named "animation".
    const Jar jar = MakeJar(Add(PlayerPosition(), {20.0f, 0.75f}), {1.5f, 1.5f},
                            {.skeletonExport = "Data/Spine/character/export/character"});
    // Rules out a failed load, which would also leave track 2 empty and make the test pass for the
    // wrong reason.
    ASSERT_TRUE(jar.skeleton->HasSkeletonData());
    EXPECT_EQ(jar.skeleton->mAnimationState->GetCurrent(2), nullptr);
    jar.noise->Activate();
    EXPECT_EQ(jar.skeleton->mAnimationState->GetCurrent(2), nullptr);
    // The skeleton is shown even though there is nothing to play.
    EXPECT_TRUE(jar.skeleton->mActive);
}

TEST_F(JarTest, ActivationWritesTheLocalPositionOnly)
{
    const Jar jar = MakeDistantJar();
    // Taken before activation, to compare with afterwards. No step runs in between, so nothing
    // else moves the jar.
    const Vec2 stood = WorldPosition(*jar.object);
    jar.noise->Activate();
    EXPECT_EQ(LocalPosition(*jar.object).x, 0.0f);
    EXPECT_EQ(LocalPosition(*jar.object).y, 0.0f);
    EXPECT_EQ(WorldPosition(*jar.object).x, stood.x);
    EXPECT_EQ(WorldPosition(*jar.object).y, stood.y);
}

TEST_F(JarTest, AJarInItsSpaceStaysWhereItStoodWhenItBreaks)
{
    Step();
    const Vec2 player = PlayerPosition();
    // The distance is the root of 1 + 0.5625, or 1.25, inside the width of 1.5, so the next step
    // breaks the jar.
    const Jar jar = MakeJar({player.x + 1.0f, player.y + 0.75f});
    const Vec2 stood = WorldPosition(*jar.object);
    // The frame's draw of the skeleton carries the world block into the local
    // one, after the step in which the jar broke.
    mEnemySkeletons.push_back(jar.skeleton);
    Step();
    ASSERT_TRUE(jar.vasija->Broken);
    StepN(2);
    EXPECT_EQ(WorldPosition(*jar.object).x, stood.x);
    EXPECT_EQ(WorldPosition(*jar.object).y, stood.y);
    // Breaking sets the local position to zero, so finding the old place here proves that the draw
    // carried the world position back into it.
    EXPECT_EQ(LocalPosition(*jar.object).x, stood.x);
    EXPECT_EQ(LocalPosition(*jar.object).y, stood.y);
}

// --- the breaking sound ---------------------------------------------------------------------

class JarSoundTest : public JarTest
{
protected:
    void SetUp() override
    {
        JarTest::SetUp();
        // Lets the factory create listeners by type.
        RegisterCreator<SoundListener>(*Factory::GetInstance());
        std::filesystem::create_directory_symlink(RepositoryData() / "Music",
                                                  mScratch.Path() / "Data" / "Music");
        gPaused = false;
        // Music and effects differ on purpose: a sound played at the wrong level would come out at
        // 0.9 instead of 0.4.
        gMusicVolume = 90.0f;
        gEffectsVolume = 40.0f;
        // Decodes the shipped sound; the fake backend takes the plays.
        mEnvironment.Set("SDL_AUDIODRIVER", "dummy");
        // The order counts: SDL reads the driver setting when audio is opened, and the channel
        // pool is built once the system is initialised.
        ASSERT_EQ(soundlib::CreateSystem(&gFmodSystem), soundlib::kOk);
        ASSERT_EQ(gFmodSystem->Init(kChannelCount), soundlib::kOk);
        BuildChannelPool();
        // A sound loaded earlier in the run without a sound system holds no
        // record: load it afresh.
        ResourceManager::GetInstance()->DeleteResource("Data/Music/JarBreak.ogg");
    }
    void TearDown() override
    {
        // The objects go first, while the sound system still exists. Its pointer is then nulled,
        // so later tests do not use a released system.
        JarTest::TearDown();
        // TearDown also runs after a failed SetUp, when there may be no system to release.
        if (gFmodSystem != nullptr)
            gFmodSystem->Release();
        gFmodSystem = nullptr;
        gMusicVolume = 50.0f;
        gEffectsVolume = 50.0f;
    }

    float VolumeOf(const SoundEmitter& emitter) const
    {
        // The emitter's index picks its slot in the channel table as well as its entry in the
        // sound table. With no slot or channel the answer is -1, which no real volume equals.
        const ChannelSlot* slot = gChannelTable[static_cast<std::size_t>(emitter.mIndex)];
        if (slot == nullptr || !slot->mChannel)
            return -1.0f;
        return mBackend.State(slot->mChannel).volume;
    }

    FakeSoundBackend mBackend;
    ScopedEnvironment mEnvironment;
};

TEST_F(JarSoundTest, TheBreakingSoundIsSpawnedAtTheJarAndPlaysAtTheEffectsLevel)
{
    // A listener that hears its whole space at full level.
    ZGameObject* ear = ChildOf(mSpace, "Ear");
    ear->AddComponent(std::make_unique<SoundListener>());
    // Twelve units is out of the player's reach, so the only break is the direct call below.
    const Jar jar = MakeDistantJar({12.0f, 0.75f});
    // Read before the break, which changes the jar's local position.
    const Vec2 at = WorldPosition(*jar.object);

    jar.vasija->Break();
    ASSERT_EQ(Sounds(), 1u);
    const ZGameObject* sound = FirstSound();
    EXPECT_EQ(sound->mName, "VasijaSound_1");
    EXPECT_EQ(sound->mSpace, mSpace);
    EXPECT_EQ(LocalPosition(*sound).x, at.x);
    EXPECT_EQ(LocalPosition(*sound).y, at.y);
    const auto* emitter = sound->GetComponent<SoundEmitter>();
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->mSoundType, 0);
    EXPECT_EQ(emitter->mFilename, "Data/Music/JarBreak.ogg");
    // An empty entry would mean the sound file was not loaded, and the checks on its playing would
    // say little.
    ASSERT_NE(gSoundTable[static_cast<std::size_t>(emitter->mIndex)], nullptr);

    // Breaking just spawns the emitter; the play is checked after the components and then the
    // audio have been updated. The level of 40 is a percentage, so the expected volume is 40 / 100
    // x 1.0 = 0.4.
    AudioCmpManager::GetInstance()->Update();
    UpdateAudio();
    EXPECT_EQ(mBackend.Count(FakeSoundBackend::Call::Play), 1);
    EXPECT_FLOAT_EQ(VolumeOf(*emitter), 0.4f); // effects 40 x the archetype's 1.0
}
} // namespace
