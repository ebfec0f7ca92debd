#pragma once
// A decoded sound file, made by System::CreateSound.
#include "soundlib/Result.h"

#include <memory>

namespace soundlib
{
struct Clip;

// Mode flags for System::CreateSound.
constexpr unsigned kModeDefault = 0;
// Channels of the sound loop for ever until SetLoopCount(0); without it they play once.
constexpr unsigned kModeLoopNormal = 1u << 1;
// Accepted for callers that state it; every sound is 2D here.
constexpr unsigned kMode2D = 1u << 3;

// Value handle, cheap to copy. Null when default-constructed, after a failed
// CreateSound, and once its system is released (which frees the samples).
class Sound
{
public:
    Sound() = default;

    explicit operator bool() const { return !IsNull(); }
    bool IsNull() const { return mClip.expired(); }

    // The length in frames of the output device (44100 per second).
    Result GetLength(unsigned* outFrames) const noexcept;

private:
    friend class System;
    explicit Sound(const std::shared_ptr<const Clip>& clip) : mClip(clip) {}

    std::weak_ptr<const Clip> mClip; // owned by the system that decoded it
};
} // namespace soundlib
