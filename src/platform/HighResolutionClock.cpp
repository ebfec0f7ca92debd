#include "platform/HighResolutionClock.h"

#include <ctime>

namespace platform
{
namespace
{
constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
}

std::int64_t PerformanceCounter()
{
    timespec now{};
    // CLOCK_MONOTONIC cannot fail with a valid timespec on Linux.
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * kNanosecondsPerSecond +
           static_cast<std::int64_t>(now.tv_nsec);
}

std::int64_t PerformanceFrequency()
{
    return kNanosecondsPerSecond;
}
} // namespace platform
