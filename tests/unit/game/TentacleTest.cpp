// The tentacle: pinned to the camera's height, right of the view; a player
// within 22 units in x starts two-second slides toward the camera's right
// side; three random draws at Initialize, with or without its skeleton and
// camera.
#include "game/Tentacle.h"

#include "core/FrameRateController.h"
#include "core/Random.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "factory/Factory.h"
#include "game/AnimatorMGR.h"
#include "graphics/Camera.h"
#include "graphics/SpineSkeletonComp.h"
#include "resourcemanager/ResourceManager.h"
#include "spine/Animation.h"
#include "spine/AnimationState.h"
#include "spine/TrackEntry.h"
#include "support/RepositoryData.h"
#include "support/ScopedFrameTime.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <list>
#include <memory>
#include <set>
#include <string>

using nlohmann::json;

namespace
{
// The first four values from seed 1.
constexpr int kFirst = 41;
constexpr int kThird = 6334;
constexpr int kFourth = 26500;

constexpr float kCameraX = 3.0f;
constexpr float kCameraY = 2.0f;
constexpr float kViewWidth = 32.0f;
constexpr float kTentacleY = -12.0f; // the height the level gives it

double LerpDelayFrom(int value)
{
    return std::abs(value / 32767.0 - 1.0) * 0.5;
}

// Where slides lead: 0.85 of the view right of the camera, and 4 more.
float SlideTarget()
{
    return kCameraX + 0.85f * kViewWidth + 4.0f;
}

struct Parts
{
    bool skeleton = true;
    bool camera = true;
    bool player = true;
};

class TentacleTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        ResourceManager::GetInstance()->Initialize(); // the atlas page's importer
        std::filesystem::create_directory_symlink(RepositoryData() / "Spine",
                                                  mScratch.Path() / "Data" / "Spine");
        SeedRand(1);
        mSpace = NewSpace("Main");
    }
    void TearDown() override
    {
        WorldFixture::TearDown();
        SeedRand(1);
    }

    static void Place(ZGameObject* object, float x, float y)
    {
        object->mTransform->mLocal.positionX = x;
        object->mTransform->mLocal.positionY = y;
        object->UpdateWorldTransform();
    }

    // A world as a level gives it: the camera (32 x 18) at (3, 2), the
    // player at `playerX` on the floor, and the tentacle (skeleton, then
    // script) at (0, -12); each part only when asked for.
    Tentacle* Build(const Parts& parts = {}, float playerX = 0.0f)
    {
        if (parts.camera)
        {
            mCameraObject = ChildOf(mSpace, "Camera");
            Place(mCameraObject, kCameraX, kCameraY);
            mCamera = static_cast<Camera*>(mCameraObject->AddComponent(std::make_unique<Camera>()));
            mCamera->mViewRect = {kViewWidth, 18.0f};
        }
        if (parts.player)
        {
            mPlayer = ChildOf(mSpace, "player");
            mPlayer->mTags.push_back("Player");
            Place(mPlayer, playerX, -3.5f);
        }
        mObject = ChildOf(mSpace, "Tentacle");
        Place(mObject, 0.0f, kTentacleY);
        if (parts.skeleton)
        {
            auto skeleton = std::make_unique<SpineSkeletonComp>();
            skeleton->FromJson({{"AnimName", "Hand_animation"},
                                {"Path", "Data/Spine/tentacle/export/tentacle"},
                                {"active", true},
                                {"flip", 1},
                                {"loop", true}});
            mSkeleton = static_cast<SpineSkeletonComp*>(mObject->AddComponent(std::move(skeleton)));
        }
        auto script = std::make_unique<Tentacle>();
        script->FromJson({{"lerp delay", 3}});
        return static_cast<Tentacle*>(mObject->AddComponent(std::move(script)));
    }

    // One update of `seconds`.
    static void Step(Tentacle& tentacle, double seconds)
    {
        const ScopedFrameTime frame(seconds);
        tentacle.Update();
    }

    float X() const { return mObject->mTransform->mWorld.positionX; }
    float Y() const { return mObject->mTransform->mWorld.positionY; }
    void SetX(float x) const { mObject->mTransform->mWorld.positionX = x; }

    const spine::TrackEntry* Track(int index) const
    {
        return mSkeleton->mAnimationState->GetCurrent(index);
    }

    Space* mSpace = nullptr;
    ZGameObject* mCameraObject = nullptr;
    Camera* mCamera = nullptr;
    ZGameObject* mPlayer = nullptr;
    ZGameObject* mObject = nullptr;
    SpineSkeletonComp* mSkeleton = nullptr;
};
} // namespace

TEST_F(TentacleTest, InitializeStartsTheHandThenTheTentacleAndRestsRightOfTheView)
{
    Tentacle* tentacle = Build();

    const std::list<Animator*>& ticked = AnimatorMGR::GetInstance()->mTickedList;
    EXPECT_NE(std::find(ticked.begin(), ticked.end(), tentacle), ticked.end());
    EXPECT_EQ(tentacle->ViewCamera, mCamera);
    EXPECT_FLOAT_EQ(tentacle->InitialY, kTentacleY);
    EXPECT_FLOAT_EQ(X(), kCameraX + 27.419f);
    EXPECT_FLOAT_EQ(tentacle->LerpTime, 2.0f);
    EXPECT_FLOAT_EQ(tentacle->Timer, 0.0f);
    EXPECT_FALSE(tentacle->Sliding);
    EXPECT_TRUE(tentacle->FirstUpdate);

    ASSERT_NE(Track(0), nullptr);
    EXPECT_EQ(Track(0)->GetAnimation()->GetName(), "Hand_animation");
    EXPECT_TRUE(Track(0)->GetLoop());
    ASSERT_NE(Track(1), nullptr);
    EXPECT_EQ(Track(1)->GetAnimation()->GetName(), "Tentacle");
    EXPECT_TRUE(Track(1)->GetLoop());
    // The first draw is the delay, the second is thrown away, the third
    // gives the slide's delay.
    EXPECT_FLOAT_EQ(Track(1)->GetDelay(), static_cast<float>(kFirst % 4));
    EXPECT_DOUBLE_EQ(tentacle->LerpDelay, LerpDelayFrom(kThird));
    EXPECT_EQ(Rand(), kFourth);
}

TEST_F(TentacleTest, TheTentacleJoinsTheHandZeroToThreeSecondsLater)
{
    std::set<float> delays;
    for (unsigned seed = 1; seed <= 12; ++seed)
    {
        SCOPED_TRACE(seed);
        SeedRand(seed);
        const int first = Rand();
        SeedRand(seed);
        Build({.camera = false, .player = false});
        ASSERT_NE(Track(1), nullptr);
        EXPECT_FLOAT_EQ(Track(1)->GetDelay(), static_cast<float>(first % 4));
        delays.insert(Track(1)->GetDelay());
        Reset();
        mSpace = NewSpace("Main");
    }
    EXPECT_EQ(delays, (std::set<float>{0.0f, 1.0f, 2.0f, 3.0f}));
}

TEST_F(TentacleTest, AFilesLerpDelayIsReadAndThenReplaced)
{
    auto read = std::make_unique<Tentacle>();
    read->FromJson({{"lerp delay", 3}});
    EXPECT_DOUBLE_EQ(read->LerpDelay, 3.0);

    const Tentacle* tentacle = Build(); // reads 3 as well
    EXPECT_GE(tentacle->LerpDelay, 0.0);
    EXPECT_LE(tentacle->LerpDelay, 0.5);
    EXPECT_DOUBLE_EQ(tentacle->LerpDelay, LerpDelayFrom(kThird));

    json out;
    tentacle->ToJson(out);
    EXPECT_EQ(out, (json{{"lerp delay", LerpDelayFrom(kThird)}}));
    EXPECT_TRUE(out.at("lerp delay").is_number_float());
}

TEST_F(TentacleTest, LerpDelayTakesOnlyNumbers)
{
    Tentacle tentacle;
    tentacle.FromJson({{"lerp delay", 0.25}});
    EXPECT_DOUBLE_EQ(tentacle.LerpDelay, 0.25);
    for (const json& value : {json(true), json("0.5"), json(nullptr), json::array({1})})
    {
        SCOPED_TRACE(value.dump());
        try
        {
            tentacle.FromJson({{"lerp delay", value}});
            ADD_FAILURE() << "no type error";
        }
        catch (const json::type_error& error)
        {
            EXPECT_NE(std::string(error.what()).find("type must be number, but is "),
                      std::string::npos);
        }
    }
    EXPECT_THROW(tentacle.FromJson(json::object()), json::out_of_range);
}

TEST_F(TentacleTest, TheFirstUpdateFindsThePlayerAndPinsTheTentacleToTheCamera)
{
    // Close enough to slide, but the update that finds the player does not.
    Tentacle* tentacle = Build({}, kCameraX + 20.0f);
    SetX(-100.0f);
    Step(*tentacle, 1.0);
    EXPECT_EQ(tentacle->Player, mPlayer);
    EXPECT_FALSE(tentacle->Sliding);
    EXPECT_FALSE(tentacle->FirstUpdate);
    EXPECT_FLOAT_EQ(X(), kCameraX + 27.419f);
    EXPECT_FLOAT_EQ(Y(), kCameraY + kTentacleY);

    // Outside slides only the height follows the camera.
    tentacle->Player = nullptr;
    mPlayer->mTags.clear();
    SetX(40.0f);
    Place(mCameraObject, -5.0f, 7.0f);
    Step(*tentacle, 1.0);
    EXPECT_FLOAT_EQ(X(), 40.0f);
    EXPECT_FLOAT_EQ(Y(), 7.0f + kTentacleY);
    EXPECT_FALSE(tentacle->Sliding);
}

TEST_F(TentacleTest, APlayer22UnitsAwayStartsASlideAndOne22_01AwayDoesNot)
{
    const struct
    {
        float playerX;
        bool slides;
    } cases[] = {{8.0f, true}, {7.99f, false}, {52.0f, true}, {52.01f, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.playerX);
        Tentacle* tentacle = Build({}, c.playerX);
        Step(*tentacle, 1.0 / 64.0); // finds the player
        SetX(30.0f);
        Step(*tentacle, 1.0 / 64.0);
        EXPECT_EQ(tentacle->Sliding, c.slides);
        EXPECT_FLOAT_EQ(tentacle->Timer, c.slides ? 1.0f / 64.0f : 0.0f);
        Reset();
        mSpace = NewSpace("Main");
    }
}

TEST_F(TentacleTest, ASlideWaitsItsDelayThenEasesHalfwayAtOneAndAQuarterSeconds)
{
    Tentacle* tentacle = Build({}, kCameraX + 20.0f);
    Step(*tentacle, 0.0); // finds the player
    tentacle->LerpDelay = 0.5;
    const float rest = X();

    Step(*tentacle, 0.25);
    Step(*tentacle, 0.125);
    EXPECT_TRUE(tentacle->Sliding);
    EXPECT_FLOAT_EQ(X(), rest); // still at 0.375 s
    Step(*tentacle, 0.125);
    EXPECT_FLOAT_EQ(X(), rest); // f = 0 at 0.5 s

    // 1.25 s: f = 0.5, e = 0.5, from where the tentacle is.
    Step(*tentacle, 0.75);
    EXPECT_FLOAT_EQ(tentacle->Timer, 1.25f);
    const float halfway = 0.5f * SlideTarget() + 0.5f * rest;
    EXPECT_NEAR(X(), halfway, 1e-4f);

    // At 2 s the slide ends on the target; the next update starts another.
    Step(*tentacle, 0.75);
    EXPECT_FALSE(tentacle->Sliding);
    EXPECT_FLOAT_EQ(tentacle->Timer, 0.0f);
    EXPECT_NEAR(X(), SlideTarget(), 1e-4f);
    Step(*tentacle, 0.25);
    EXPECT_TRUE(tentacle->Sliding);
    EXPECT_FLOAT_EQ(tentacle->Timer, 0.25f);
}

TEST_F(TentacleTest, AWalkAwayLetsTheRunningSlideFinish)
{
    Tentacle* tentacle = Build({}, kCameraX + 20.0f);
    Step(*tentacle, 0.0);
    Step(*tentacle, 0.5);
    ASSERT_TRUE(tentacle->Sliding);
    Place(mPlayer, -100.0f, -3.5f);
    Step(*tentacle, 1.0);
    EXPECT_TRUE(tentacle->Sliding);
    Step(*tentacle, 0.5);
    EXPECT_FALSE(tentacle->Sliding);
    Step(*tentacle, 0.5);
    EXPECT_FALSE(tentacle->Sliding);
}

TEST_F(TentacleTest, WithoutAPlayerItOnlyFollowsTheCamerasHeight)
{
    Tentacle* tentacle = Build({.player = false});
    for (int i = 0; i < 10; ++i)
        Step(*tentacle, 0.5);
    EXPECT_EQ(tentacle->Player, nullptr);
    EXPECT_FALSE(tentacle->Sliding);
    EXPECT_FLOAT_EQ(X(), kCameraX + 27.419f);
    EXPECT_FLOAT_EQ(Y(), kCameraY + kTentacleY);
}

// Without a skeleton, or without a camera in the space, the missing part's
// steps are left out; the draws are the same, so the sequence is too.
TEST_F(TentacleTest, WithoutSkeletonOrCameraItDrawsTheSameNumbersAndLeavesOutWhatItCannotDo)
{
    const struct
    {
        const char* name;
        Parts parts;
    } cases[] = {
        {"no skeleton", {.skeleton = false}},
        {"no camera", {.camera = false}},
        {"neither", {.skeleton = false, .camera = false}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SeedRand(1);
        Tentacle* tentacle = Build(c.parts, 20.0f); // within reach either way
        EXPECT_DOUBLE_EQ(tentacle->LerpDelay, LerpDelayFrom(kThird));
        EXPECT_EQ(Rand(), kFourth);
        EXPECT_TRUE(tentacle->FirstUpdate);

        const float restX = X();
        Step(*tentacle, 0.5);
        Step(*tentacle, 1.0);
        EXPECT_TRUE(tentacle->Sliding);
        if (c.parts.camera)
        {
            EXPECT_NE(X(), restX); // sliding
        }
        else
        {
            // Nothing to measure the view by: it stays where it was put.
            EXPECT_EQ(tentacle->ViewCamera, nullptr);
            EXPECT_FLOAT_EQ(X(), 0.0f);
            EXPECT_FLOAT_EQ(Y(), kTentacleY);
        }
        Reset();
        mSpace = NewSpace("Main");
    }
}

TEST_F(TentacleTest, ALevelEntryMakesATentacleThatReadsItsDelay)
{
    AnimatorMGR::GetInstance()->Initialize(); // the first registration wins: harmless again
    std::unique_ptr<IComp> made = Factory::GetInstance()->CreateComponent("Tentacle");
    auto* tentacle = dynamic_cast<Tentacle*>(made.get());
    ASSERT_NE(tentacle, nullptr);
    // Zero-filled until read and initialised.
    EXPECT_EQ(tentacle->LerpDelay, 0.0);
    EXPECT_EQ(tentacle->LerpTime, 0.0f);
    EXPECT_FALSE(tentacle->FirstUpdate);
    EXPECT_EQ(tentacle->ViewCamera, nullptr);
    tentacle->FromJson({{"lerp delay", 3}});
    EXPECT_DOUBLE_EQ(tentacle->LerpDelay, 3.0);
}
