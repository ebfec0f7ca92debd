/*
 * Measures a frame as the difference of two clock readings, so mFrameStart must be stamped before
 * EndFrame runs. Update pairs the two itself, ending one frame and starting the next.
 */
#include "core/FrameRateController.h"

#include "platform/HighResolutionClock.h"

#include <climits>
#include <cmath>

double GetTimeSeconds()
{
    const std::int64_t frequency = platform::PerformanceFrequency();
    const std::int64_t count = platform::PerformanceCounter();
    // With 10 counts a second, a count of 25 gives 0.5 + 2.
    return static_cast<double>(count % frequency) / static_cast<double>(frequency) +
           static_cast<double>(count / frequency);
}

double FrameRateOf(double deltaTime, double previousFps)
{
    // Written as a negation so that NaN is caught too.
    if (!(deltaTime > 0.0))
        return previousFps;
    const double rate = 1.0 / deltaTime;
    // A tiny positive time can still overflow the division to infinity.
    return std::isfinite(rate) ? rate : previousFps;
}

void FrameRateController::Update()
{
    if (mFrameCount != 0)
        EndFrame();
    else
        mFrameCount = 1;
    mFrameStart = GetTimeSeconds();
}

bool FrameRateController::Initialize()
{
    mFrameCount = 0;
    mTargetFps = 60.0;
    mFps = 60.0;
    mDeltaTime = 1.0 / 60.0;
    mTargetFrameTime = 1.0 / 60.0;
    return true;
}

void FrameRateController::EndFrame()
{
    // A busy-wait on purpose: sleeping would overshoot the target by the
    // scheduler's granularity.
    do
    {
        mFrameEnd = GetTimeSeconds();
        mDeltaTime = mFrameEnd - mFrameStart;
    } while (mLimit && mDeltaTime < mTargetFrameTime);

    ++mFrameCount;
    mFps = FrameRateOf(mDeltaTime, mFps);
}

int FrameRateController::IntegerFps() const
{
    if (!(mFps > 0.0))
        return 0;
    // Converting a double beyond int's range is undefined, so it is clamped first.
    if (mFps >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(mFps);
}
