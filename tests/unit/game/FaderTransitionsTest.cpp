// The level-transition fades (Logo, Warper, AntiLogo, Fad) and the Skipper:
// their alpha over time, the moment they ask for the level change, the keys
// that end or skip them, and the times they save and read.
#include "core/ZObjectManager.h"
#include "game/AnimatorMGR.h"
#include "support/WithVirtualPad.h"
#include "unit/game/FaderTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using nlohmann::json;

namespace
{
constexpr int kScancodeG = 10;
constexpr int kScancodeA = 4;
constexpr int kScancodeSpace = 44;

const char* const kTimesAndLevel = R"({"Fade begin": 1.0, "FadeInEnd": 2.0, "FadeOutBegin": 2.5,
                                       "FadeOutEnd": 3.5, "lvl": "Next.json"})";

// The test name of a case: its description with every character that is not
// a letter or a digit as "_".
template <class Case> std::string CaseName(const ::testing::TestParamInfo<Case>& param)
{
    std::string name = param.param.what;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

struct Moment
{
    float time;  // seconds since the script began, at the end of the step
    float alpha; // of the sprite after the step
    bool asks;   // mLevelChangeRequested after the step
};

// Steps `script` through `moments`, one step each, clearing the request
// before every step so that each moment shows that step's own request.
template <class T> void ExpectMoments(T& script, const std::vector<Moment>& moments)
{
    for (const Moment& m : moments)
    {
        SCOPED_TRACE(m.time);
        GameManager::GetInstance()->mLevelChangeRequested = false;
        script.Update();
        EXPECT_FLOAT_EQ(script.mRenderable->mAlpha, m.alpha);
        EXPECT_EQ(GameManager::GetInstance()->mLevelChangeRequested, m.asks);
    }
}

// Runs `count` updates of `script`, a frame time each.
template <class T> void Steps(T& script, int count)
{
    for (int i = 0; i < count; ++i)
        script.Update();
}

class FaderTransitionsTest : public FadeWorld
{
};

// --- Logo --------------------------------------------------------------------

TEST_F(FaderTransitionsTest, ALogoFadesInHoldsFadesOutAndAsksAtItsEnd)
{
    Logo* logo = Make<Logo>();
    ExpectMoments(*logo, {
                             {0.25f, 0.0f, false},
                             {0.5f, 0.0f, false},
                             {0.75f, 0.0f, false},
                             {1.0f, 0.0f, false},
                             {1.25f, 0.25f, false},
                             {1.5f, 0.5f, false},
                             {1.75f, 0.75f, false},
                             {2.0f, 0.75f, false},
                             {2.25f, 0.75f, false},
                             {2.5f, 1.0f, false},
                             {2.75f, 0.75f, false},
                             {3.0f, 0.5f, false},
                             {3.25f, 0.25f, false},
                             {3.5f, 0.0f, true},
                             {3.75f, 0.0f, false},
                         });
    EXPECT_FALSE(logo->mLogoRunning);
    EXPECT_EQ(logo->mTimer, 0.0f);
    EXPECT_FALSE(logo->mRunning); // the Fader flag stays unused
}

TEST_F(FaderTransitionsTest, ALogoAsksOnTheFirstStepAtOrAfterItsEnd)
{
    FrameRateController::GetInstance()->mDeltaTime = 0.3;
    Logo* logo = Make<Logo>();
    Steps(*logo, 11); // to 3.3 s
    EXPECT_FALSE(Game().mLevelChangeRequested);
    logo->Update(); // 3.6 s
    EXPECT_TRUE(Game().mLevelChangeRequested);
    EXPECT_LT(AlphaOf(*logo), 0.0f); // unclamped on the step past the end
}

TEST_F(FaderTransitionsTest, ASkippedLogoAsksAtItsNextUpdate)
{
    Logo* logo = Make<Logo>();
    logo->Update();
    logo->mTimer = logo->mFadeOutEnd;
    logo->Update();
    EXPECT_TRUE(Game().mLevelChangeRequested);
    EXPECT_FALSE(logo->mLogoRunning);
}

TEST_F(FaderTransitionsTest, TheGKeyLeavesALogoAlone)
{
    Logo* logo = Make<Logo>();
    Steps(*logo, 4);
    mKeyboard.Press(kScancodeG);
    logo->Update();
    EXPECT_EQ(logo->mTimer, 1.25f);
    EXPECT_FALSE(logo->mRunning);
}

// --- Warper ------------------------------------------------------------------

TEST_F(FaderTransitionsTest, AWarperAsksOnEveryStepOfItsCoveredPhaseAndRunsToItsEnd)
{
    Warper* warper = Make<Warper>();
    ExpectMoments(*warper, {
                               {0.25f, 0.0f, false},
                               {0.5f, 0.0f, false},
                               {0.75f, 0.0f, false},
                               {1.0f, 0.0f, false},
                               {1.25f, 0.25f, false},
                               {1.5f, 0.5f, false},
                               {1.75f, 0.75f, false},
                               {2.0f, 0.75f, true},
                               {2.25f, 0.75f, true},
                               {2.5f, 1.0f, false},
                               {2.75f, 0.75f, false},
                               {3.0f, 0.5f, false},
                               {3.25f, 0.25f, false},
                               {3.5f, 0.0f, false},
                           });
    EXPECT_FALSE(warper->mLogoRunning);
    EXPECT_EQ(warper->mTimer, 0.0f);
}

TEST_F(FaderTransitionsTest, TheGKeyPutsARunningWarperBackToItsStart)
{
    Warper* warper = Make<Warper>();
    Steps(*warper, 6);
    mKeyboard.Press(kScancodeG);
    warper->Update();
    EXPECT_EQ(warper->mTimer, static_cast<float>(kStep));
    EXPECT_TRUE(warper->mLogoRunning);
}

// --- AntiLogo ----------------------------------------------------------------

TEST_F(FaderTransitionsTest, AnAntiLogoShowsTheTimelineBackwardsAndAsksAtZero)
{
    // Shown at once, faded out during the first second, hidden for half a
    // second, faded in during the next second, held, then the request.
    AntiLogo* antiLogo = Make<AntiLogo>();
    ExpectMoments(*antiLogo, {
                                 {0.25f, 0.75f, false},
                                 {0.5f, 0.5f, false},
                                 {0.75f, 0.25f, false},
                                 {1.0f, 0.0f, false},
                                 {1.25f, 0.0f, false},
                                 {1.5f, 0.0f, false},
                                 {1.75f, 0.25f, false},
                                 {2.0f, 0.5f, false},
                                 {2.25f, 0.75f, false},
                                 {2.5f, 1.0f, false},
                                 {2.75f, 1.0f, false},
                                 {3.0f, 1.0f, false},
                                 {3.25f, 1.0f, false},
                                 {3.5f, 1.0f, true},
                                 {3.75f, 1.0f, true}, // keeps asking until the level changes
                             });
}

TEST_F(FaderTransitionsTest, AnAntiLogoAtZeroDisarmsAndClearsThePendingFlags)
{
    AntiLogo* antiLogo = Make<AntiLogo>();
    antiLogo->mCountdown = static_cast<float>(kStep);
    GameFlags{true, true, true, true, false}.Write();
    antiLogo->Update();
    const GameFlags after = GameFlags::Read();
    EXPECT_TRUE(after.levelChange);
    EXPECT_FALSE(after.restart);
    EXPECT_FALSE(after.respawn);
    EXPECT_FALSE(after.fadeIn);
    EXPECT_FALSE(after.armed);
}

TEST_F(FaderTransitionsTest, AnAntiLogoCountsDownFromItsCreationTimeWhateverItsFileSays)
{
    std::unique_ptr<IComp> made = Factory::GetInstance()->CreateComponent("AntiLogo");
    ASSERT_NE(made, nullptr);
    made->FromJson(json::parse(R"({"Fade begin": 1, "FadeInEnd": 2, "FadeOutBegin": 2.5,
                                   "FadeOutEnd": 5, "lvl": "Next.json"})"));
    ZGameObject* object = ChildOf(mSpace, "Anti");
    object->AddComponent(std::make_unique<Renderable>());
    auto* antiLogo = static_cast<AntiLogo*>(object->AddComponent(std::move(made)));
    EXPECT_EQ(antiLogo->mFadeOutEnd, 5.0f);
    EXPECT_EQ(antiLogo->mCountdown, 3.5f);

    antiLogo->Update(); // 3.25 s left: 0.75 s into a 2.5 s fade-out
    EXPECT_FLOAT_EQ(AlphaOf(*antiLogo), 0.3f);
    Steps(*antiLogo, 12);
    EXPECT_FALSE(Game().mLevelChangeRequested);
    antiLogo->Update(); // 3.5 s after it began
    EXPECT_TRUE(Game().mLevelChangeRequested);
}

TEST_F(FaderTransitionsTest, TheGKeyChangesNothingAnAntiLogoReads)
{
    AntiLogo* antiLogo = Make<AntiLogo>();
    antiLogo->Update();
    mKeyboard.Press(kScancodeG);
    antiLogo->Update();
    EXPECT_EQ(antiLogo->mCountdown, 3.0f);
    EXPECT_FLOAT_EQ(AlphaOf(*antiLogo), 0.5f);
}

// --- Fad -----------------------------------------------------------------------

TEST_F(FaderTransitionsTest, AFadFadesOutAndThenWaitsWithItsCountdownStopped)
{
    Fad* fad = Make<Fad>();
    ExpectMoments(*fad, {
                            {0.25f, 0.75f, false},
                            {0.5f, 0.5f, false},
                            {0.75f, 0.25f, false},
                            {1.0f, 0.0f, false},
                        });
    fad->Update(); // covered: held from here
    EXPECT_TRUE(fad->mHeld);
    EXPECT_EQ(fad->mCountdown, 2.25f);
    Steps(*fad, 40);
    EXPECT_EQ(fad->mCountdown, 2.25f);
    EXPECT_EQ(AlphaOf(*fad), 0.0f);
    EXPECT_FALSE(Game().mLevelChangeRequested);
    EXPECT_TRUE(fad->mLogoRunning);
}

struct FadKey
{
    const char* what;
    int scancode;
    int stepsFirst; // steps before the press
};

class FadKeyTest : public FadeWorld, public ::testing::WithParamInterface<FadKey>
{
};

TEST_P(FadKeyTest, AnyKeyEndsTheWait)
{
    const FadKey& c = GetParam();
    Fad* fad = Make<Fad>();
    Steps(*fad, c.stepsFirst);
    ASSERT_FALSE(Game().mLevelChangeRequested);
    mKeyboard.Press(c.scancode);
    fad->Update();
    EXPECT_TRUE(Game().mLevelChangeRequested);
    EXPECT_FALSE(fad->mHeld);
}

INSTANTIATE_TEST_SUITE_P(Keys, FadKeyTest,
                         ::testing::Values(FadKey{"the first scancode, waiting", 0, 10},
                                           FadKey{"the last scancode, waiting", 282, 10},
                                           FadKey{"A, waiting", kScancodeA, 10},
                                           FadKey{"A, during the fade-out", kScancodeA, 1},
                                           FadKey{"G, on the first step", kScancodeG, 0}),
                         CaseName<FadKey>);

TEST_F(FaderTransitionsTest, AKeyHeldBeforeTheFadExistedEndsItAtItsFirstUpdate)
{
    // Pressed in the level before, and seen there: the press is latched.
    mKeyboard.Press(kScancodeSpace);
    ASSERT_TRUE(InputManager::GetInstance()->KeyTriggered(kScancodeSpace));
    Fad* fad = Make<Fad>();
    fad->Update();
    EXPECT_TRUE(Game().mLevelChangeRequested);
}

TEST_F(FaderTransitionsTest, AFadWhoseCoveredPhaseIsEmptySignalsItsFadeIn)
{
    Fad* fad = Make<Fad>();
    fad->mFadeInEnd = 2.5f; // no covered phase: it never holds
    Steps(*fad, 4);         // to 2.5 s left: the end of the fade-out
    EXPECT_FALSE(Game().mFadeInRunning);
    fad->Update(); // 2.25 s left: fading in
    EXPECT_TRUE(Game().mFadeInRunning);
    EXPECT_FALSE(fad->mHeld);
    EXPECT_FLOAT_EQ(AlphaOf(*fad), 1.0f - 1.25f / 1.5f);
}

using FadPadTest = WithVirtualPad<FadeWorld>;

TEST_F(FadPadTest, APadButtonPressedSinceTheLastPollEndsTheWaitAndIsConsumed)
{
    Fad* fad = Make<Fad>();
    Steps(*fad, 10);
    InputManager& input = *InputManager::GetInstance();
    input.mButtons[14] = true; // D-pad right, the last button
    fad->Update();
    EXPECT_TRUE(Game().mLevelChangeRequested);
    EXPECT_FALSE(input.mButtons[14]);
}

TEST_F(FadPadTest, AButtonAlreadyDownAtThePreviousPollDoesNotCount)
{
    Fad* fad = Make<Fad>();
    InputManager& input = *InputManager::GetInstance();
    input.mButtons[0] = true;
    input.mPrevButtons[0] = true;
    fad->Update();
    EXPECT_FALSE(Game().mLevelChangeRequested);
}

// --- phases of zero length -------------------------------------------------

struct ZeroPhaseCase
{
    const char* what;
    const char* type;
    float fadeOutBegin;
    float fadeOutEnd;
    int steps;
    float alpha;
};

class ZeroPhaseTest : public FadeWorld, public ::testing::WithParamInterface<ZeroPhaseCase>
{
};

// 0 / 0 or x / 0 would leave NaN or infinity in the sprite, which a saved
// level writes as null and cannot read back: the phase counts as complete.
TEST_P(ZeroPhaseTest, AFadeOutOfZeroLengthCountsAsComplete)
{
    const ZeroPhaseCase& c = GetParam();
    std::unique_ptr<IComp> made = Factory::GetInstance()->CreateComponent(c.type);
    ASSERT_NE(made, nullptr);
    auto* fade = static_cast<Logo*>(made.get());
    fade->mFadeOutBegin = c.fadeOutBegin;
    fade->mFadeOutEnd = c.fadeOutEnd;
    ZGameObject* object = ChildOf(mSpace, "Fade");
    object->AddComponent(std::make_unique<Renderable>());
    object->AddComponent(std::move(made));
    Steps(*fade, c.steps);
    EXPECT_EQ(AlphaOf(*fade), c.alpha);

    json saved;
    fade->mRenderable->ToJson(saved);
    ASSERT_TRUE(saved.at("mAlpha").is_number()) << saved.at("mAlpha");
    Renderable reread;
    EXPECT_NO_THROW(reread.FromJson(saved));
}

INSTANTIATE_TEST_SUITE_P(
    Fades, ZeroPhaseTest,
    ::testing::Values(ZeroPhaseCase{"Logo_at_its_end", "Logo", 3.0f, 3.0f, 12, 0.0f},
                      ZeroPhaseCase{"Warper_at_its_end", "Warper", 3.0f, 3.0f, 12, 0.0f},
                      ZeroPhaseCase{"AntiLogo_past_its_end", "AntiLogo", 3.0f, 3.0f, 1, 1.0f},
                      ZeroPhaseCase{"Fad_past_its_end", "Fad", 3.0f, 3.0f, 1, 1.0f}),
    CaseName<ZeroPhaseCase>);

// --- files -------------------------------------------------------------------

TEST_F(FaderTransitionsTest, ALogosEntryRoundTrips)
{
    Logo logo;
    logo.FromJson(json::parse(R"({"Fade begin": 0.5, "FadeInEnd": 1, "FadeOutBegin": true,
                                  "FadeOutEnd": 4, "lvl": "Menu.json"})"));
    EXPECT_EQ(logo.mFadeBegin, 0.5f);
    EXPECT_EQ(logo.mFadeInEnd, 1.0f);
    EXPECT_EQ(logo.mFadeOutBegin, 1.0f);
    EXPECT_EQ(logo.mFadeOutEnd, 4.0f);
    EXPECT_EQ(logo.mNextLevel, "Menu.json");

    json out;
    logo.ToJson(out);
    EXPECT_EQ(out, json::parse(R"({"Fade begin": 0.5, "FadeInEnd": 1.0, "FadeOutBegin": 1.0,
                                   "FadeOutEnd": 4.0, "lvl": "Menu.json"})"));
    Warper again;
    again.FromJson(out);
    json twice;
    again.ToJson(twice);
    EXPECT_EQ(twice, out);
}

struct BadEntryCase
{
    const char* what;
    const char* key;
    json value;
    const char* message;
};

class LogoBadEntryTest : public ::testing::TestWithParam<BadEntryCase>
{
};

TEST_P(LogoBadEntryTest, RaisesTheJsonLibrarysError)
{
    const BadEntryCase& c = GetParam();
    json entry = json::parse(kTimesAndLevel);
    if (c.value.is_discarded())
        entry.erase(c.key);
    else
        entry[c.key] = c.value;
    Logo logo;
    try
    {
        logo.FromJson(entry);
        FAIL() << "no error";
    }
    catch (const json::exception& error)
    {
        EXPECT_STREQ(error.what(), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, LogoBadEntryTest,
    ::testing::Values(
        BadEntryCase{"time_as_string", "FadeInEnd", "2",
                     "[json.exception.type_error.302] type must be number, but is string"},
        BadEntryCase{"time_as_null", "Fade begin", nullptr,
                     "[json.exception.type_error.302] type must be number, but is null"},
        BadEntryCase{"time_as_array", "FadeOutEnd", json::array({3.5}),
                     "[json.exception.type_error.302] type must be number, but is array"},
        BadEntryCase{"level_as_number", "lvl", 3,
                     "[json.exception.type_error.302] type must be string, but is number"},
        BadEntryCase{"time_missing", "FadeOutBegin", json(json::value_t::discarded),
                     "[json.exception.out_of_range.403] key 'FadeOutBegin' not found"},
        BadEntryCase{"level_missing", "lvl", json(json::value_t::discarded),
                     "[json.exception.out_of_range.403] key 'lvl' not found"}),
    CaseName<BadEntryCase>);

// --- Skipper -----------------------------------------------------------------

enum class SkipInput
{
    Space,
    Return,
    Escape,
    LeftMouse,
    RightMouse,
    PadA,
    PadStart,
    OtherKey,
};

struct SkipCase
{
    const char* what;
    SkipInput input;
    bool skips;
};

class SkipperInputTest : public WithVirtualPad<FadeWorld>,
                         public ::testing::WithParamInterface<SkipCase>
{
};

TEST_P(SkipperInputTest, SkipsOnItsKeysMouseButtonsAndPadButtons)
{
    const SkipCase& c = GetParam();
    Logo* logo = Make<Logo>();
    Skipper* skipper = Make<Skipper>("Skip", false);
    InputManager& input = *InputManager::GetInstance();
    switch (c.input)
    {
    case SkipInput::Space:
        mKeyboard.Press(44);
        break;
    case SkipInput::Return:
        mKeyboard.Press(40);
        break;
    case SkipInput::Escape:
        mKeyboard.Press(41);
        break;
    case SkipInput::LeftMouse:
        input.mLeftDown = true;
        break;
    case SkipInput::RightMouse:
        input.mRightDown = true;
        break;
    case SkipInput::PadA:
        input.mButtons[0] = true;
        break;
    case SkipInput::PadStart:
        input.mButtons[6] = true;
        break;
    case SkipInput::OtherKey:
        mKeyboard.Press(kScancodeA);
        break;
    }
    skipper->Update();
    EXPECT_EQ(logo->mTimer, c.skips ? 3.5f : 0.0f);
    // A mouse press is taken.
    EXPECT_FALSE(input.mLeftDown);
    EXPECT_FALSE(input.mRightDown);
}

INSTANTIATE_TEST_SUITE_P(Inputs, SkipperInputTest,
                         ::testing::Values(SkipCase{"Space", SkipInput::Space, true},
                                           SkipCase{"Return", SkipInput::Return, true},
                                           SkipCase{"Escape", SkipInput::Escape, true},
                                           SkipCase{"LeftMouse", SkipInput::LeftMouse, true},
                                           SkipCase{"RightMouse", SkipInput::RightMouse, true},
                                           SkipCase{"PadA", SkipInput::PadA, true},
                                           SkipCase{"PadStart", SkipInput::PadStart, true},
                                           SkipCase{"OtherKey", SkipInput::OtherKey, false}),
                         CaseName<SkipCase>);

TEST_F(FaderTransitionsTest, TheSkipperStopsTestingAtTheFirstInputThatIsDown)
{
    Make<Logo>();
    Skipper* skipper = Make<Skipper>("Skip", false);
    mKeyboard.Press(kScancodeSpace);
    InputManager::GetInstance()->mLeftDown = true;
    skipper->Update();
    EXPECT_TRUE(InputManager::GetInstance()->mLeftDown); // not reached, so not taken
}

TEST_F(FaderTransitionsTest, TheSkipperPrefersALogoThenAnAntiLogoThenAWarper)
{
    Warper* warper = Make<Warper>("Warper");
    Fad* fad = Make<Fad>("Fad"); // not an "AntiLogo": names are exact
    AntiLogo* antiLogo = Make<AntiLogo>("AntiLogo");
    antiLogo->mFadeOutEnd = 5.0f;
    antiLogo->mCountdown = 1.0f;
    Logo* first = Make<Logo>("First");
    Logo* second = Make<Logo>("Second");
    Skipper* skipper = Make<Skipper>("Skip", false);
    const auto skip = [&]
    {
        mKeyboard.Release(kScancodeSpace);
        mKeyboard.Press(kScancodeSpace);
        skipper->Update();
    };

    skip(); // the first Logo in object order, and nothing else
    EXPECT_EQ(first->mTimer, 3.5f);
    EXPECT_EQ(second->mTimer, 0.0f);
    EXPECT_EQ(antiLogo->mCountdown, 1.0f);

    gObjectManager.DestroyObject(first->mOwner);
    gObjectManager.DestroyObject(second->mOwner);
    gObjectManager.FlushDeletions();
    skip(); // the AntiLogo starts over from its end time, not from 0
    EXPECT_EQ(antiLogo->mCountdown, 5.0f);
    EXPECT_EQ(fad->mCountdown, 3.5f);
    EXPECT_EQ(warper->mTimer, 0.0f);

    gObjectManager.DestroyObject(antiLogo->mOwner);
    gObjectManager.FlushDeletions();
    skip(); // the Warper's fade-in starts at once
    EXPECT_EQ(warper->mTimer, 1.0f);
    EXPECT_EQ(fad->mCountdown, 3.5f);
}

TEST_F(FaderTransitionsTest, TheSkipperOnlyJoinsTheTickedList)
{
    Skipper* skipper = Make<Skipper>("Skip", false);
    EXPECT_TRUE(skipper->mStateMachines.empty());
    skipper->Initialize();
    const auto& ticked = AnimatorMGR::GetInstance()->mTickedList;
    EXPECT_EQ(std::count(ticked.begin(), ticked.end(), skipper), 1);
}
} // namespace
