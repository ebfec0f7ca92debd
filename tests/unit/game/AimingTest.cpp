#include "game/Aiming.h"

#include "core/InputManager.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "game/AnimatorMGR.h"
#include "support/WorldFixture.h"

#include "support/TestKeyboard.h"
#include "support/WithVirtualPad.h"
#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kW = SDL_SCANCODE_W;
constexpr int kA = SDL_SCANCODE_A;
constexpr int kS = SDL_SCANCODE_S;
constexpr int kD = SDL_SCANCODE_D;
constexpr int kN = SDL_SCANCODE_N;
constexpr int kM = SDL_SCANCODE_M;

// The hook range of the player (4.08 x 3.4).
constexpr float kRange = 13.872f;
constexpr float kPi = 3.1415927f;

Vec2 Polar(Vec2 origin, float distance, float degrees)
{
    const float radians = degrees * kPi / 180.0f;
    return {origin.x + distance * std::cos(radians), origin.y + distance * std::sin(radians)};
}

Vec2 Direction(float degrees)
{
    return Polar({0.0f, 0.0f}, 1.0f, degrees);
}

void Place(ZGameObject* object, Vec2 position)
{
    Transform& local = object->mTransform->mLocal;
    local.positionX = position.x;
    local.positionY = position.y;
    object->UpdateTransformTree();
}

// A player at (2, 1) carrying an Aiming, in a space of its own; keys as the
// poll leaves them (the live state and the tables), no controller.
class AimingTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        gSearchOrigin = {0.0f, 0.0f};
        BuildWorld();
    }

    void TearDown() override
    {
        WorldFixture::TearDown();
        ClearInput();
        gSearchOrigin = {0.0f, 0.0f};
    }

    // A fresh world: the space and the player, nothing else.
    void BuildWorld()
    {
        WorldFixture::Reset();
        mSpace = NewSpace("Main");
        mPlayer = ChildOf(mSpace, "Player");
        Place(mPlayer, kPlayerAt);
        mAim = static_cast<Aiming*>(mPlayer->AddComponent(std::make_unique<Aiming>()));
    }

    void Press(int scancode) { mKeyboard.Press(scancode); }
    void Release(int scancode) { mKeyboard.Release(scancode); }
    void ClearInput() { mKeyboard.Clear(); }

    ZGameObject* Target(const std::string& name, Vec2 position)
    {
        ZGameObject* target = ChildOf(mSpace, name);
        Place(target, position);
        target->mTags.push_back("Target");
        return target;
    }

    // Mode and cone as MovementStates sets them before a search.
    void UseMode(int mode)
    {
        mAim->InputMode = mode;
        mAim->AimDirection();
    }

    static constexpr Vec2 kPlayerAt{2.0f, 1.0f};

    TestKeyboard mKeyboard;
    ZGameObject* mSpace = nullptr;
    ZGameObject* mPlayer = nullptr;
    Aiming* mAim = nullptr;
};
} // namespace

TEST_F(AimingTest, InitializeCachesTheOwnerStartsWithTheStickAndJoinsTheTickedList)
{
    EXPECT_EQ(mAim->OwnerObject, mPlayer);
    EXPECT_EQ(mAim->InputMode, 1);
    EXPECT_FLOAT_EQ(mAim->ActiveCone, 15.0f);
    const std::list<Animator*>& ticked = AnimatorMGR::GetInstance()->mTickedList;
    EXPECT_EQ(std::count(ticked.begin(), ticked.end(), mAim), 1);
    EXPECT_TRUE(mAim->mStateMachines.empty());
}

// The worked example: A 6 units away at 10 degrees from the aim, B 3 units
// away at 25 degrees, range 13.872. A rival straight along the aim, scoring
// just below or just above the expected score of A (or of B alone), shows
// each score to within 0.006.
TEST_F(AimingTest, ScoresWeighDistanceAgainstAngleInBothModes)
{
    struct Case
    {
        int mode;
        float cone;
        float scoreA;
        float scoreB;
    };
    const Case cases[] = {
        {1, 30.0f, 0.378f, 0.131f},
        {2, 45.0f, 0.441f, 0.348f},
    };
    const float aim = 8.0f; // right and slightly up
    const Vec2 origin = kPlayerAt;
    for (const Case& c : cases)
    {
        for (const bool aFirst : {true, false})
        {
            SCOPED_TRACE("mode " + std::to_string(c.mode) + (aFirst ? ", A first" : ", B first"));
            BuildWorld();
            UseMode(c.mode);
            EXPECT_FLOAT_EQ(mAim->ActiveCone, c.cone);
            ZGameObject* a = nullptr;
            ZGameObject* b = nullptr;
            if (aFirst)
                a = Target("A", Polar(origin, 6.0f, aim + 10.0f));
            b = Target("B", Polar(origin, 3.0f, aim - 25.0f));
            if (!aFirst)
                a = Target("A", Polar(origin, 6.0f, aim + 10.0f));
            EXPECT_EQ(mAim->FindTarget(kRange, origin, Direction(aim)), a);
            EXPECT_EQ(mAim->ChosenTarget, a);

            // A against a rival along the aim: distance d scores 1 - d / range.
            ZGameObject* rival = Target("Rival", Polar(origin, kRange, aim));
            for (const float margin : {-0.006f, 0.006f})
            {
                Place(rival, Polar(origin, kRange * (1.0f - (c.scoreA + margin)), aim));
                EXPECT_EQ(mAim->FindTarget(kRange, origin, Direction(aim)),
                          margin < 0.0f ? a : rival)
                    << "rival scoring " << c.scoreA + margin;
            }
            // B alone against the rival.
            a->mTags.clear();
            for (const float margin : {-0.006f, 0.006f})
            {
                Place(rival, Polar(origin, kRange * (1.0f - (c.scoreB + margin)), aim));
                EXPECT_EQ(mAim->FindTarget(kRange, origin, Direction(aim)),
                          margin < 0.0f ? b : rival)
                    << "rival scoring " << c.scoreB + margin;
            }
        }
    }
}

// A target at 170 degrees with the aim at -170: 20 degrees apart, so a rival
// as far away 19 degrees off wins and one 21 degrees off loses.
TEST_F(AimingTest, AngleDifferencesWrapAtHalfATurn)
{
    const Vec2 origin = kPlayerAt;
    UseMode(1);
    ZGameObject* across = Target("Across", Polar(origin, 5.0f, 170.0f));
    EXPECT_EQ(mAim->FindTarget(kRange, origin, Direction(-170.0f)), across);
    EXPECT_NEAR(mAim->LastAngle, -170.0f, 1e-4f);

    ZGameObject* rival = Target("Rival", Polar(origin, 5.0f, -151.0f));
    EXPECT_EQ(mAim->FindTarget(kRange, origin, Direction(-170.0f)), rival);
    Place(rival, Polar(origin, 5.0f, -149.0f));
    EXPECT_EQ(mAim->FindTarget(kRange, origin, Direction(-170.0f)), across);
}

TEST_F(AimingTest, KeyboardKeysGiveAUnitDirectionOrNaN)
{
    struct Case
    {
        std::vector<int> keys;
        float x; // NaN: no direction
        float y;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {{}, nan, nan},       {{kD}, 1.0f, 0.0f},         {{kA}, -1.0f, 0.0f}, {{kW}, 0.0f, 1.0f},
        {{kS}, 0.0f, -1.0f},  {{kW, kD}, h, h},           {{kS, kA}, -h, -h},  {{kA, kD}, nan, nan},
        {{kW, kS}, nan, nan}, {{kW, kA, kD}, 0.0f, 1.0f},
    };
    mAim->InputMode = 2;
    for (const Case& c : cases)
    {
        ClearInput();
        std::string keys;
        for (const int key : c.keys)
        {
            Press(key);
            keys += SDL_GetScancodeName(static_cast<SDL_Scancode>(key));
        }
        SCOPED_TRACE("keys " + keys);
        const Vec2 v = mAim->AimDirection();
        EXPECT_FLOAT_EQ(mAim->ActiveCone, 45.0f);
        if (std::isnan(c.x))
        {
            EXPECT_TRUE(std::isnan(v.x));
            EXPECT_TRUE(std::isnan(v.y));
        }
        else
        {
            EXPECT_FLOAT_EQ(v.x, c.x);
            EXPECT_FLOAT_EQ(v.y, c.y);
        }
    }
}

TEST_F(AimingTest, WAndDAimAt45DegreesAndAAndDFindNothing)
{
    mAim->InputMode = 2;
    ZGameObject* up = Target("UpRight", Polar(kPlayerAt, 3.0f, 45.0f));
    Press(kW);
    Press(kD);
    EXPECT_EQ(mAim->FindTarget(kRange, {0.0f, 0.0f}, {0.0f, 0.0f}), up);
    EXPECT_FLOAT_EQ(mAim->LastAngle, 45.0f);

    ClearInput();
    Target("Right", Polar(kPlayerAt, 3.0f, 0.0f));
    Press(kA);
    Press(kD);
    EXPECT_EQ(mAim->FindTarget(kRange, {0.0f, 0.0f}, {0.0f, 0.0f}), nullptr);
    EXPECT_TRUE(std::isnan(mAim->LastDirection.x));
    EXPECT_TRUE(std::isnan(mAim->LastAngle));
}

// Held is the triggered latch: from the key's first sight down until its
// key-up, whatever the live state says in between or who asked first.
TEST_F(AimingTest, AKeyCountsFromItsFirstSightUntilItsKeyUp)
{
    InputManager& input = *InputManager::GetInstance();
    mAim->InputMode = 2;
    Press(kD);
    EXPECT_TRUE(input.KeyTriggered(kD)); // another reader saw the press first
    EXPECT_FLOAT_EQ(mAim->AimDirection().x, 1.0f);
    mKeyboard.LetGoUnseen(kD); // no key-up yet
    EXPECT_FLOAT_EQ(mAim->AimDirection().x, 1.0f);
    Release(kD);
    EXPECT_TRUE(std::isnan(mAim->AimDirection().x));
}

TEST_F(AimingTest, NSwitchesToTheKeyboardUntilMAndMWinsWhenBothAreHeld)
{
    struct Step
    {
        std::vector<int> press;
        std::vector<int> release;
        int mode;
    };
    // Keys stay held from step to step until released.
    const Step steps[] = {
        {{}, {}, 1},   {{kN}, {}, 2}, {{}, {kN}, 2},     {{}, {}, 2},
        {{kM}, {}, 1}, {{}, {kM}, 1}, {{kN}, {}, 2},     {{kM}, {}, 1}, // M wins over N
        {{}, {kM}, 2}, {{}, {kN}, 2}, {{kM, kN}, {}, 1},
    };
    ZGameObject* right = Target("Right", Polar(kPlayerAt, 3.0f, 0.0f));
    int index = 0;
    for (const Step& s : steps)
    {
        SCOPED_TRACE("step " + std::to_string(index++));
        for (const int key : s.press)
            Press(key);
        for (const int key : s.release)
            Release(key);
        ASSERT_EQ(mAim->FindTarget(kRange, kPlayerAt, {1.0f, 0.0f}), right);
        mAim->Update();
        EXPECT_EQ(mAim->InputMode, s.mode);
        EXPECT_EQ(mAim->ChosenTarget, nullptr);
        mAim->AimDirection();
        EXPECT_FLOAT_EQ(mAim->ActiveCone, s.mode == 2 ? 45.0f : 30.0f);
    }
}

TEST_F(AimingTest, ACandidateExactlyAtTheRangeOrOnTheConeEdgeIsNeverChosen)
{
    // (3, 0) and (3, 2) from the player: exact offsets.
    ZGameObject* ahead = Target("Ahead", {kPlayerAt.x + 3.0f, kPlayerAt.y});
    EXPECT_EQ(mAim->FindTarget(3.0f, kPlayerAt, {1.0f, 0.0f}), nullptr);
    EXPECT_EQ(mAim->FindTarget(std::nextafter(3.0f, 4.0f), kPlayerAt, {1.0f, 0.0f}), ahead);
    ahead->mTags.clear();

    ZGameObject* aside = Target("Aside", {kPlayerAt.x + 3.0f, kPlayerAt.y + 2.0f});
    // The angle exactly as the search measures it.
    volatile float dx = 3.0f;
    volatile float dy = 2.0f;
    const float edge = std::atan2(dy, dx) * 180.0f / kPi;
    mAim->PadCone = edge;
    UseMode(1);
    EXPECT_EQ(mAim->FindTarget(kRange, kPlayerAt, {1.0f, 0.0f}), nullptr);
    mAim->PadCone = std::nextafter(edge, 90.0f);
    UseMode(1);
    EXPECT_EQ(mAim->FindTarget(kRange, kPlayerAt, {1.0f, 0.0f}), aside);
}

TEST_F(AimingTest, OfEqualScoresTheEarlierCandidateWins)
{
    for (const bool upperFirst : {true, false})
    {
        SCOPED_TRACE(upperFirst ? "upper first" : "lower first");
        BuildWorld();
        const Vec2 upperAt{kPlayerAt.x + 3.0f, kPlayerAt.y + 0.5f};
        const Vec2 lowerAt{kPlayerAt.x + 3.0f, kPlayerAt.y - 0.5f};
        ZGameObject* first = Target("First", upperFirst ? upperAt : lowerAt);
        Target("Second", upperFirst ? lowerAt : upperAt);
        EXPECT_EQ(mAim->FindTarget(kRange, kPlayerAt, {1.0f, 0.0f}), first);
    }
}

// The origin (0, 0) stands for the player's own local position (not its
// world position); any other origin is used as given.
TEST_F(AimingTest, TheOriginZeroMeansTheOwnersLocalPosition)
{
    ZGameObject* holder = ChildOf(mSpace, "Holder");
    Place(holder, {100.0f, 0.0f});
    mPlayer->SetParent(holder);
    Place(mPlayer, kPlayerAt);
    ASSERT_FLOAT_EQ(mPlayer->mTransform->mWorld.positionX, 102.0f);

    ZGameObject* nearLocal = Target("NearLocal", {kPlayerAt.x + 2.0f, kPlayerAt.y});
    ZGameObject* nearWorld = Target("NearWorld", {102.0f + 2.0f, kPlayerAt.y});
    EXPECT_EQ(mAim->FindTarget(3.0f, {0.0f, 0.0f}, {1.0f, 0.0f}), nearLocal);
    EXPECT_FLOAT_EQ(gSearchOrigin.x, kPlayerAt.x);
    EXPECT_FLOAT_EQ(gSearchOrigin.y, kPlayerAt.y);

    EXPECT_EQ(mAim->FindTarget(3.0f, {102.0f, 1.0f}, {1.0f, 0.0f}), nearWorld);
    EXPECT_FLOAT_EQ(gSearchOrigin.x, 102.0f);
    EXPECT_FLOAT_EQ(gSearchOrigin.y, 1.0f);
}

TEST_F(AimingTest, OnlyObjectsTaggedTargetAreCandidatesInWorldOrder)
{
    ZGameObject* parent = Target("Parent", {10.0f, 10.0f});
    ZGameObject* child = ChildOf(parent, "Child");
    child->mTags.push_back("Target");
    ChildOf(mSpace, "Untagged");
    EXPECT_EQ(mAim->FindTargets(), (std::vector<ZGameObject*>{child, parent}));

    parent->mTags.clear();
    child->mTags.clear();
    mAim->ChosenTarget = mPlayer;
    EXPECT_EQ(mAim->FindTarget(kRange, kPlayerAt, {1.0f, 0.0f}), nullptr);
}

// The same with a virtual game controller.
using AimingPadTest = WithVirtualPad<AimingTest>;

TEST_F(AimingPadTest, TheStickAimsWithUpPositiveAndPicksTheExamplesFirstTarget)
{
    InputManager& input = *InputManager::GetInstance();
    input.mAxes[0] = 32000; // right
    input.mAxes[1] = -4000; // slightly up (the stick's y grows downward)
    const Vec2 v = mAim->AimDirection();
    const float length = std::hypot(32000.0f, 4000.0f);
    EXPECT_FLOAT_EQ(v.x, 32000.0f / length);
    EXPECT_FLOAT_EQ(v.y, 4000.0f / length);
    EXPECT_FLOAT_EQ(mAim->ActiveCone, 30.0f);

    const float aim = std::atan2(v.y, v.x) * 180.0f / kPi;
    ZGameObject* a = Target("A", Polar(kPlayerAt, 6.0f, aim + 10.0f));
    Target("B", Polar(kPlayerAt, 3.0f, aim + 25.0f));
    EXPECT_EQ(mAim->FindTarget(kRange, {0.0f, 0.0f}, {0.0f, 0.0f}), a);

    input.mAxes.fill(0);
    EXPECT_TRUE(std::isnan(mAim->AimDirection().x));
}
