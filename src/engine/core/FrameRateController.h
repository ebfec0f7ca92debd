#pragma once
// The engine's frame clock: holds every frame to at least the target time by
// spinning on the performance counter, and measures the frame time that the
// whole program steps by.
#include "core/ISystem.h"

#include <cstdint>

// The performance-counter time in seconds. Whole seconds and the remainder are
// taken apart in integers first, so the fraction keeps its precision however
// large the count grows.
double GetTimeSeconds();

// The rate of a frame that took `deltaTime` seconds, 1 / deltaTime; a frame
// measured as zero or negative long has no meaningful rate and keeps
// `previousFps`.
double FrameRateOf(double deltaTime, double previousFps);

class FrameRateController : public ISystem
{
public:
    ZENTRIK_TYPE(FrameRateController, ISystem)
    ZENTRIK_SYSTEM(FrameRateController)

    // Frame start: ends the running frame first, except on the first frame
    // after Initialize, then stamps mFrameStart. The main loop stamps
    // mFrameStart itself instead.
    void Update() override;
    // Restores the 60 Hz targets and the frame count; leaves mFrameStart,
    // mFrameEnd and mLimit alone. Always true.
    bool Initialize() override;

    // Measures the frame (waiting while mLimit holds and the target time has
    // not passed), counts it and updates mFps.
    void EndFrame();

    // mFps as a whole number for display ("%d fps"): truncated, within int.
    int IntegerFps() const;

    bool mLimit = true;            // EndFrame busy-waits for the target time while set
    double mTargetFps = 0.0;       // frames per second; stored, read by nothing
    double mFps = 0.0;             // rate of the last frame, 1 / mDeltaTime
    double mDeltaTime = 0.0;       // measured frame time, seconds
    std::int32_t mFrameCount = 0;  // frames ended since Initialize
    double mTargetFrameTime = 0.0; // seconds below which EndFrame keeps waiting
    double mFrameStart = 0.0;      // clock at the start of the current frame, seconds
    double mFrameEnd = 0.0;        // clock at the last measurement, seconds
};
