/*
 * Exercises the frame clock, which measures frames and, while its limit is on, holds a frame until
 * the target time has passed. Initialize sets the targets, Update ends the previous frame and
 * stamps a new start, and EndFrame measures from that stamp. Tests that call EndFrame alone
 * therefore set mFrameStart themselves first. Elapsed times come from the real clock, so they are
 * checked against bounds rather than exact values.
 */
#include "core/FrameRateController.h"

#include "platform/HighResolutionClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <thread>

namespace
{
constexpr double kTargetFrameTime = 1.0 / 60.0;
}

TEST(FrameRateController, IsASingletonRegisteredUnderISystem)
{
    FrameRateController* clock = FrameRateController::GetInstance();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(FrameRateController::GetInstance(), clock);
    EXPECT_EQ(*FrameRateController::InstancePtr(), clock);

    const TypeRecord* record = clock->GetType();
    EXPECT_EQ(record->name, "FrameRateController");
    ASSERT_NE(record->parent, nullptr);
    EXPECT_EQ(record->parent->name, "ISystem");
}

TEST(FrameRateController, StartsAtZeroWithTheLimitOn)
{
    const FrameRateController clock;
    EXPECT_TRUE(clock.mLimit);
    EXPECT_EQ(clock.mTargetFps, 0.0);
    EXPECT_EQ(clock.mFps, 0.0);
    EXPECT_EQ(clock.mDeltaTime, 0.0);
    EXPECT_EQ(clock.mFrameCount, 0);
    EXPECT_EQ(clock.mTargetFrameTime, 0.0);
    EXPECT_EQ(clock.mFrameStart, 0.0);
    EXPECT_EQ(clock.mFrameEnd, 0.0);
}

TEST(FrameRateController, InitializeRestoresTheTargetsButNotTheClockOrTheLimit)
{
    FrameRateController clock;
    // Every field gets an unusual value first, so one that Initialize leaves alone is recognised
    // by still holding it.
    clock.mLimit = false;
    clock.mTargetFps = 5.0;
    clock.mFps = 3.0;
    clock.mDeltaTime = 2.0;
    clock.mFrameCount = 7;
    clock.mTargetFrameTime = 0.5;
    clock.mFrameStart = 12.5;
    clock.mFrameEnd = 13.0;

    EXPECT_TRUE(clock.Initialize());
    EXPECT_TRUE(clock.Initialize());

    EXPECT_EQ(clock.mFrameCount, 0);
    EXPECT_EQ(clock.mTargetFps, 60.0);
    EXPECT_EQ(clock.mFps, 60.0);
    EXPECT_EQ(clock.mDeltaTime, kTargetFrameTime);
    EXPECT_EQ(clock.mTargetFrameTime, kTargetFrameTime);
    EXPECT_FALSE(clock.mLimit);
    EXPECT_EQ(clock.mFrameStart, 12.5);
    EXPECT_EQ(clock.mFrameEnd, 13.0);
}

TEST(FrameRateController, BeforeInitializeAFrameEndsAtTheFirstMeasurement)
{
    FrameRateController clock;
    // Without Initialize the target frame time is still 0, so even with the limit on there is
    // nothing to wait for.
    clock.mFrameStart = GetTimeSeconds();
    clock.EndFrame();

    EXPECT_EQ(clock.mFrameCount, 1);
    EXPECT_GE(clock.mDeltaTime, 0.0);
    EXPECT_EQ(clock.mDeltaTime, clock.mFrameEnd - clock.mFrameStart);
    // Two readings can fall on the same counter tick, and a duration of zero has no reciprocal to
    // compare with.
    if (clock.mDeltaTime > 0.0)
    {
        EXPECT_EQ(clock.mFps, 1.0 / clock.mDeltaTime);
    }
}

TEST(FrameRateController, AfterInitializeAFrameLastsAtLeastTheTargetTime)
{
    FrameRateController clock;
    clock.Initialize();
    clock.mFrameStart = GetTimeSeconds();
    clock.EndFrame();
    // Taken after EndFrame returns, so the real waiting time is checked apart from the duration
    // the clock reports.
    const double now = GetTimeSeconds();

    EXPECT_GE(clock.mDeltaTime, kTargetFrameTime);
    EXPECT_GE(now - clock.mFrameStart, kTargetFrameTime);
    EXPECT_EQ(clock.mFrameCount, 1);
    EXPECT_LE(clock.mFps, 60.0);
    EXPECT_EQ(clock.mFps, 1.0 / clock.mDeltaTime);
    EXPECT_LE(clock.IntegerFps(), 60);
}

TEST(FrameRateController, AStallIsMeasuredInFullWithoutWaiting)
{
    FrameRateController clock;
    clock.Initialize();
    clock.mFrameStart = GetTimeSeconds();
    // 100 ms is about six target frames of 1/60 s, so no time is left to fill. The sleep lasts at
    // least that long, which caps the rate at 1 / 0.1 = 10.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    clock.EndFrame();

    EXPECT_GE(clock.mDeltaTime, 0.1);
    EXPECT_LE(clock.mFps, 10.0);
    EXPECT_EQ(clock.mFps, 1.0 / clock.mDeltaTime);
}

TEST(FrameRateController, UpdateOnAFreshFrameCountOnlyStampsTheStart)
{
    FrameRateController clock;
    clock.Initialize();
    const double before = GetTimeSeconds();
    // A frame count of 0 means there is no earlier frame to end, so mFrameEnd stays 0 and the
    // delta is still the 1/60 from Initialize.
    clock.Update();

    EXPECT_EQ(clock.mFrameCount, 1);
    EXPECT_GE(clock.mFrameStart, before);
    EXPECT_EQ(clock.mFrameEnd, 0.0);
    EXPECT_EQ(clock.mDeltaTime, kTargetFrameTime);

    // The next Update ends that frame first, then starts the next one.
    clock.Update();
    EXPECT_EQ(clock.mFrameCount, 2);
    EXPECT_GE(clock.mDeltaTime, kTargetFrameTime);
    EXPECT_GE(clock.mFrameStart, clock.mFrameEnd);
}

TEST(FrameRateController, ANonPositiveFrameTimeKeepsTheLastRate)
{
    struct Case
    {
        double deltaTime;
        double expected;
    };
    // A usable duration gives its reciprocal, 1 / 0.5 = 2; otherwise the second argument, 42,
    // comes back unchanged.
    const Case cases[] = {
        {0.0, 42.0}, {-0.0, 42.0}, {-0.5, 42.0},   {NAN, 42.0},
        {0.1, 10.0}, {0.5, 2.0},   {1e-320, 42.0}, // 1 / a denormal overflows to infinity
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrameRateOf(c.deltaTime, 42.0), c.expected) << c.deltaTime;

    // Through the clock: a frame "started" in the future measures negative.
    FrameRateController clock;
    clock.Initialize();
    // The limit has to be off: a limited frame lasts at least the target time, which a start 1000
    // seconds ahead would not reach for over a quarter of an hour.
    clock.mLimit = false;
    clock.mFrameStart = GetTimeSeconds() + 1000.0;
    clock.EndFrame();
    EXPECT_LT(clock.mDeltaTime, 0.0);
    EXPECT_EQ(clock.mFps, 60.0);
    EXPECT_TRUE(std::isfinite(clock.mFps));
}

TEST(FrameRateController, IntegerFpsTruncatesWithinIntRange)
{
    struct Case
    {
        double fps;
        int expected;
    };
    // The fraction is cut off, not rounded, so 59.999 gives 59. NaN and 1e300 need their own
    // answers because converting them straight to int is undefined in C++.
    const Case cases[] = {
        {60.0, 60}, {59.999, 59}, {0.5, 0}, {0.0, 0}, {-3.0, 0}, {NAN, 0}, {1e300, INT_MAX},
    };
    FrameRateController clock;
    for (const Case& c : cases)
    {
        clock.mFps = c.fps;
        EXPECT_EQ(clock.IntegerFps(), c.expected) << c.fps;
    }
}

TEST(FrameRateController, GetTimeSecondsReadsThePerformanceCounter)
{
    const double frequency = static_cast<double>(platform::PerformanceFrequency());
    // Readings before and after the call bracket the result, so no exact time has to be known.
    const double before = static_cast<double>(platform::PerformanceCounter()) / frequency;
    const double seconds = GetTimeSeconds();
    const double after = static_cast<double>(platform::PerformanceCounter()) / frequency;

    // Allow the rounding of the plain quotient used for the bounds.
    EXPECT_GE(seconds, before - 1e-6);
    EXPECT_LE(seconds, after + 1e-6);
}
