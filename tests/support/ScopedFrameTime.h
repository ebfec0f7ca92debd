#pragma once
// Keeps the frame rate controller's measured frame time and rate as they are
// and puts both back when it goes out of scope, so a test can set its own.
#include "core/FrameRateController.h"

class ScopedFrameTime
{
public:
    ScopedFrameTime()
        : mSavedDeltaTime(FrameRateController::GetInstance()->mDeltaTime),
          mSavedFps(FrameRateController::GetInstance()->mFps)
    {
    }
    // Sets the frame time alone to `seconds`; the rate stays as it was.
    explicit ScopedFrameTime(double seconds) : ScopedFrameTime()
    {
        FrameRateController::GetInstance()->mDeltaTime = seconds;
    }
    ~ScopedFrameTime()
    {
        FrameRateController* clock = FrameRateController::GetInstance();
        clock->mDeltaTime = mSavedDeltaTime;
        clock->mFps = mSavedFps;
    }
    ScopedFrameTime(const ScopedFrameTime&) = delete;
    ScopedFrameTime& operator=(const ScopedFrameTime&) = delete;

private:
    double mSavedDeltaTime;
    double mSavedFps;
};
