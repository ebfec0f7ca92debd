#pragma once
// The platform's high-resolution performance counter: a monotonic tick count
// and its ticks per second. The frame clock turns the two into seconds.
#include <cstdint>

namespace platform
{
// Ticks of the monotonic clock since an unspecified start (boot); never goes
// backwards and is not affected by changes of the wall-clock time.
std::int64_t PerformanceCounter();

// Ticks per second of PerformanceCounter: 1'000'000'000 (nanoseconds).
std::int64_t PerformanceFrequency();
} // namespace platform
