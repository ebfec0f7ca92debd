/*
 * Checks that the platform counter ticks in nanoseconds and advances across a sleep.
 */
#include "platform/HighResolutionClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(HighResolutionClock, CountsNanosecondsForwards)
{
    EXPECT_EQ(platform::PerformanceFrequency(), 1'000'000'000);

    const std::int64_t before = platform::PerformanceCounter();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::int64_t after = platform::PerformanceCounter();
    // 1,000,000,000 / 50 is 20,000,000 ticks, the 20 ms slept; a sleep may overrun, so only the
    // minimum is checked.
    EXPECT_GE(after - before, platform::PerformanceFrequency() / 50);
}
