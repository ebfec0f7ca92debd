#pragma once
// One playing sound, as returned by System::PlaySound.
#include "soundlib/Result.h"
#include "soundlib/VoiceId.h"

#include <memory>

namespace soundlib
{
class Mixer;

// Value handle, cheap to copy; default-constructed it is null. Non-null does
// not mean alive: once the sound has ended or was stopped, once a later
// PlaySound reused its slot, or once its system was released, every call
// returns kErrInvalidHandle and changes nothing. The calls may be made while the
// sound plays; they take effect from the next mixing block.
class Channel
{
public:
    Channel() = default;

    explicit operator bool() const { return !IsNull(); }
    bool IsNull() const { return mId.generation == 0; }

    // A paused channel keeps its place and still counts as playing.
    Result SetPaused(bool paused) const noexcept;
    // -1: loop for ever; 0: stop at the end of the current pass; n > 0: n more passes.
    Result SetLoopCount(int loops) const noexcept;
    // 0..1; values outside are clamped, NaN is refused.
    Result SetVolume(float volume) const noexcept;
    // True while the channel plays, is paused or waits for the next Update to
    // start. `*out` is always written: false on any error.
    Result IsPlaying(bool* out) const noexcept;
    // The next frame to be played, in device frames from the sound's start.
    Result GetPosition(unsigned* outFrames) const noexcept;
    Result Stop() const noexcept;

private:
    friend class System;
    Channel(const std::shared_ptr<Mixer>& mixer, VoiceId id) : mMixer(mixer), mId(id) {}

    std::weak_ptr<Mixer> mMixer; // expires when the system is released
    VoiceId mId;
};
} // namespace soundlib
