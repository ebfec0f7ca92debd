// The restart fade: its timeline, its requests, its start and the camera it
// follows; the times it saves and reads.
#include "game/Fader.h"

#include "core/TransformComp.h"
#include "game/AnimatorMGR.h"
#include "graphics/Camera.h"
#include "unit/game/FaderTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

using nlohmann::json;

namespace
{
constexpr int kScancodeG = 10;

class FaderTest : public FadeWorld
{
};

// --- Initialize ----------------------------------------------------------

TEST_F(FaderTest, InitializeHidesTheSpriteTagsRegistersAndRecordsTheLevel)
{
    Fader* fader = Make<Fader>();
    ZGameObject* owner = fader->mOwner;
    ASSERT_NE(fader->mRenderable, nullptr);
    EXPECT_EQ(fader->mRenderable, owner->FindComponent("Renderable"));
    EXPECT_EQ(AlphaOf(*fader), 0.0f);
    EXPECT_EQ(fader->mLevel, "Here.json");
    EXPECT_EQ(std::count(owner->mTags.begin(), owner->mTags.end(), "Fader"), 1);
    const auto& ticked = AnimatorMGR::GetInstance()->mTickedList;
    EXPECT_EQ(std::count(ticked.begin(), ticked.end(), fader), 1);

    // A second Initialize neither tags nor lists twice.
    fader->Initialize();
    EXPECT_EQ(std::count(owner->mTags.begin(), owner->mTags.end(), "Fader"), 1);
    EXPECT_EQ(std::count(ticked.begin(), ticked.end(), fader), 1);
}

TEST_F(FaderTest, TheRecordedLevelStaysWhenTheCurrentFileChanges)
{
    Fader* fader = Make<Fader>();
    Editor::GetInstance()->mCurrentFile = "Elsewhere.json";
    fader->Restart();
    for (int i = 0; i < 20; ++i)
        fader->Update();
    EXPECT_EQ(fader->mLevel, "Here.json");
}

TEST_F(FaderTest, WithoutASpriteTheTimelineRunsAndStillAsksForTheRespawn)
{
    Fader* fader = Make<Fader>("Bare", false);
    EXPECT_EQ(fader->mRenderable, nullptr);
    fader->Restart();
    for (int i = 0; i < 8; ++i) // to 2.0 s, the covered moment
        fader->Update();
    EXPECT_TRUE(Game().mRespawnRequested);
}

// --- the timeline ----------------------------------------------------------

struct FaderMoment
{
    float time;    // seconds after the start, at the end of the step
    float alpha;   // of the sprite after the step
    bool respawn;  // mRespawnRequested after the step
    bool fadingIn; // mFadeInRunning after the step
    bool running;
};

TEST_F(FaderTest, AStartedFaderDarkensHoldsAndClearsWithTheDefaultTimes)
{
    // Invisible for 1 s, darkens over 1 s, dark from 2.0 to 2.5 s (the alpha
    // is left as the fade-in ended: the GameManager holds it at 1 then),
    // clears over 1 s and stops at 3.5 s.
    const std::vector<FaderMoment> moments = {
        {0.25f, 0.0f, false, false, true},  {0.5f, 0.0f, false, false, true},
        {0.75f, 0.0f, false, false, true},  {1.0f, 0.0f, false, true, true},
        {1.25f, 0.25f, false, true, true},  {1.5f, 0.5f, false, true, true},
        {1.75f, 0.75f, false, true, true},  {2.0f, 0.75f, true, false, true},
        {2.25f, 0.75f, true, false, true},  {2.5f, 1.0f, false, false, true},
        {2.75f, 0.75f, false, false, true}, {3.0f, 0.5f, false, false, true},
        {3.25f, 0.25f, false, false, true}, {3.5f, 0.0f, false, false, false},
        {3.75f, 0.0f, false, false, false},
    };
    Fader* fader = Make<Fader>();
    fader->Restart();
    for (const FaderMoment& m : moments)
    {
        SCOPED_TRACE(m.time);
        fader->Update();
        EXPECT_FLOAT_EQ(AlphaOf(*fader), m.alpha);
        EXPECT_EQ(Game().mRespawnRequested, m.respawn);
        EXPECT_EQ(Game().mFadeInRunning, m.fadingIn);
        EXPECT_EQ(fader->mRunning, m.running);
    }
    EXPECT_EQ(fader->mTimer, 0.0f);
}

TEST_F(FaderTest, TheStepThatPassesTheEndLeavesTheAlphaUnclamped)
{
    FrameRateController::GetInstance()->mDeltaTime = 0.3;
    Fader* fader = Make<Fader>();
    fader->Restart();
    for (int i = 0; i < 12; ++i) // 12 x 0.3 s passes 3.5 s
        fader->Update();
    EXPECT_FALSE(fader->mRunning);
    EXPECT_LT(AlphaOf(*fader), 0.0f);
    EXPECT_NEAR(AlphaOf(*fader), -0.1f, 1e-4f);
}

TEST_F(FaderTest, AnIdleFaderWritesItsCoveredFlagEveryStep)
{
    Fader* fader = Make<Fader>();
    Game().mRespawnRequested = true;
    fader->Update();
    EXPECT_FALSE(Game().mRespawnRequested);
    EXPECT_EQ(fader->mTimer, 0.0f);
    EXPECT_EQ(AlphaOf(*fader), 0.0f);
}

TEST_F(FaderTest, OfTwoFadersTheOneUpdatedLastDecidesTheRespawn)
{
    Fader* covering = Make<Fader>("Covering");
    Fader* idle = Make<Fader>("Idle");
    covering->Restart();
    for (int i = 0; i < 8; ++i) // covered from 2.0 s
        covering->Update();
    ASSERT_TRUE(Game().mRespawnRequested);

    idle->Update();
    EXPECT_FALSE(Game().mRespawnRequested);
    covering->Update();
    EXPECT_TRUE(Game().mRespawnRequested);
}

// --- Restart and the G key -------------------------------------------------

TEST_F(FaderTest, RestartStartsFromTheBeginningOnlyWhileTheFadesAreArmed)
{
    Fader* fader = Make<Fader>();
    fader->mTimer = 1.5f;
    Game().mFadesArmed = false;
    fader->Restart();
    EXPECT_FALSE(fader->mRunning);
    EXPECT_EQ(fader->mTimer, 1.5f);

    Game().mFadesArmed = true;
    fader->Restart();
    EXPECT_TRUE(fader->mRunning);
    EXPECT_EQ(fader->mTimer, 0.0f);
}

TEST_F(FaderTest, TheGKeyRestartsTheFadeOncePerPress)
{
    Fader* fader = Make<Fader>();
    mKeyboard.Press(kScancodeG);
    fader->Update();
    EXPECT_TRUE(fader->mRunning);
    EXPECT_EQ(fader->mTimer, static_cast<float>(kStep));

    // Still held: no new start.
    fader->Update();
    EXPECT_EQ(fader->mTimer, 2.0f * static_cast<float>(kStep));
}

TEST_F(FaderTest, TheGKeyDoesNothingWhileTheFadesAreDisarmed)
{
    Fader* fader = Make<Fader>();
    Game().mFadesArmed = false;
    mKeyboard.Press(kScancodeG);
    fader->Update();
    EXPECT_FALSE(fader->mRunning);
}

// --- following the camera --------------------------------------------------

TEST_F(FaderTest, TheOverlayTakesTheCamerasPlaceAndViewSize)
{
    Camera* camera = mCamera->GetExactComponent<Camera>();
    camera->mViewRect = {32.0f, 18.0f};
    mCamera->mTransform->mLocal.positionX = 5.0f;
    mCamera->mTransform->mLocal.positionY = -3.0f;
    Fader* fader = Make<Fader>();
    fader->Update();
    const Transform& local = fader->mOwner->mTransform->mLocal;
    EXPECT_EQ(local.positionX, 5.0f);
    EXPECT_EQ(local.positionY, -3.0f);
    EXPECT_EQ(local.scaleX, 32.0f);
    EXPECT_EQ(local.scaleY, 18.0f);
}

TEST_F(FaderTest, WithoutACameraTheOverlayStaysWhereItIs)
{
    ZGameObject* bare = NewSpace("Bare");
    ZGameObject* object = ChildOf(bare, "Fade");
    auto* fader = static_cast<Fader*>(object->AddComponent(std::make_unique<Fader>()));
    object->mTransform->mLocal.positionX = 7.0f;
    object->mTransform->mLocal.scaleX = 2.0f;
    fader->Update();
    EXPECT_EQ(object->mTransform->mLocal.positionX, 7.0f);
    EXPECT_EQ(object->mTransform->mLocal.scaleX, 2.0f);
}

// --- phases of zero length -------------------------------------------------

TEST_F(FaderTest, AFadeOutOfZeroLengthEndsAtOnceWithAFiniteAlpha)
{
    Fader* fader = Make<Fader>();
    fader->mFadeOutBegin = 3.0f;
    fader->mFadeOutEnd = 3.0f;
    fader->Restart();
    for (int i = 0; i < 12; ++i) // to 3.0 s: 0 / 0 without the guard
        fader->Update();
    EXPECT_EQ(AlphaOf(*fader), 0.0f);
    EXPECT_FALSE(fader->mRunning);

    // The sprite saves as a number and reads back.
    json saved;
    fader->mRenderable->ToJson(saved);
    ASSERT_TRUE(saved.at("mAlpha").is_number());
    Renderable reread;
    EXPECT_NO_THROW(reread.FromJson(saved));
}

// --- files -------------------------------------------------------------------

TEST_F(FaderTest, ToJsonWritesTheFourTimesAndTheRecordedLevel)
{
    Fader* fader = Make<Fader>();
    fader->mFadeOutEnd = 4.25f;
    json out;
    fader->ToJson(out);
    EXPECT_EQ(out, json::parse(R"({"Fade begin": 1.0, "FadeInEnd": 2.0, "FadeOutBegin": 2.5,
                                   "FadeOutEnd": 4.25, "lvl": "Here.json"})"));
    EXPECT_TRUE(out.at("Fade begin").is_number_float());
}

TEST_F(FaderTest, FromJsonReadsTheTimesThatArePresentButNeverTheLevel)
{
    Fader fader;
    fader.FromJson(json::parse(R"({"FadeOutEnd": 4, "FadeInEnd": true, "lvl": "Other.json"})"));
    EXPECT_EQ(fader.mFadeBegin, 1.0f);
    EXPECT_EQ(fader.mFadeInEnd, 1.0f);
    EXPECT_EQ(fader.mFadeOutBegin, 2.5f);
    EXPECT_EQ(fader.mFadeOutEnd, 4.0f);
    EXPECT_TRUE(fader.mLevel.empty());
}

TEST_F(FaderTest, ASavedFaderLoadsWithItsTimesAndTheLevelItIsLoadedIn)
{
    Fader* fader = Make<Fader>();
    fader->mFadeBegin = 0.5f;
    json saved;
    fader->ToJson(saved);
    saved[".type"] = "Fader";

    Editor::GetInstance()->mCurrentFile = "Next.json";
    ZGameObject* object = ChildOf(mSpace, "Loaded");
    std::unique_ptr<IComp> made = Factory::GetInstance()->CreateComponent("Fader");
    ASSERT_NE(made, nullptr);
    made->FromJson(saved);
    auto* loaded = static_cast<Fader*>(object->AddComponent(std::move(made)));
    EXPECT_EQ(loaded->mFadeBegin, 0.5f);
    EXPECT_EQ(loaded->mFadeOutEnd, 3.5f);
    EXPECT_EQ(loaded->mLevel, "Next.json");
}

TEST_F(FaderTest, ATimeOfAnotherTypeRaisesTheNumberTypeError)
{
    Fader fader;
    try
    {
        fader.FromJson(json::parse(R"({"FadeOutBegin": "late"})"));
        FAIL() << "no error";
    }
    catch (const json::type_error& error)
    {
        EXPECT_STREQ(error.what(),
                     "[json.exception.type_error.302] type must be number, but is string");
    }
}
} // namespace
