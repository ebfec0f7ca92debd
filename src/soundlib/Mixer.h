#pragma once
// The voice table: every playing channel's state, and the mixing of all of
// them into device-format samples.
//
// Threads: Mix runs on the audio thread (one caller at a time); every other
// member is called from the main thread. One mutex guards the voices; mixing
// itself happens outside it, on a snapshot taken under it.
//
// A voice is addressed by a VoiceId. Its generation changes every time the
// slot is handed out, so an id of a voice that ended, was stopped or whose
// slot was reused matches nothing and every call on it returns
// kErrInvalidHandle without touching the slot.
#include "soundlib/Clip.h"
#include "soundlib/Result.h"
#include "soundlib/VoiceId.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace soundlib
{
struct Voice
{
    const Clip* clip = nullptr;   // null while the slot is free
    std::uint32_t generation = 0; // bumped each time the slot is handed out, never 0 once used
    bool started = false;         // false from Start until the next StartPending
    bool paused = false;
    int loopCount = 0;        // passes still to play after the current one; -1 for ever
    float volume = 1.0f;      // 0..1
    std::size_t position = 0; // next frame of the clip to mix; always < its length
};

// One voice's share of a mixing block, taken under the lock and mixed outside it.
struct MixJob
{
    const Clip* clip = nullptr;
    std::size_t start = 0;  // first frame of the clip
    std::size_t frames = 0; // frames to add, wrapping to the clip's start at its end
    float volume = 0.0f;
};

class Mixer
{
public:
    // Frames mixed per lock; larger requests are mixed in blocks of this size.
    static constexpr std::size_t kBlockFrames = 512;

    // Allocates everything mixing needs, so the audio thread never allocates.
    explicit Mixer(std::size_t voiceCount);

    // Takes a free slot for the clip, which must outlive the voice and every Mix
    // call. The voice sounds from the next StartPending, so that settings made
    // right after Start apply from its first sample. Returns generation 0 when
    // every slot is busy (nothing is stolen).
    VoiceId Start(const Clip* clip, bool paused, int loopCount) noexcept;
    // Lets every voice started since the last call sound.
    void StartPending() noexcept;

    Result SetPaused(VoiceId id, bool paused) noexcept;
    // -1: loop for ever; n >= 0: play the current pass and n more.
    Result SetLoopCount(VoiceId id, int loops) noexcept;
    // Clamped to 0..1; NaN is refused.
    Result SetVolume(VoiceId id, float volume) noexcept;
    // A paused voice, or one not yet started, counts as playing. `*out` is
    // false for any id that does not name a live voice.
    Result IsPlaying(VoiceId id, bool* out) const noexcept;
    // The next frame to be mixed, in device frames from the clip's start.
    Result GetPosition(VoiceId id, unsigned* out) const noexcept;
    Result Stop(VoiceId id) noexcept;
    // Voices that are playing, paused or waiting to start.
    int CountPlaying() const noexcept;

    // Writes `frames` interleaved device frames: the sum of all sounding
    // voices, saturated. Voices that reach their end are freed.
    void Mix(std::int16_t* out, std::size_t frames) noexcept;

private:
    void MixBlock(std::int16_t* out, std::size_t frames) noexcept;
    Voice* Find(VoiceId id) noexcept;
    const Voice* Find(VoiceId id) const noexcept;

    mutable std::mutex mMutex;
    std::vector<Voice> mVoices;
    std::vector<MixJob> mJobs; // audio thread only; capacity of one job per voice
    std::size_t mCursor = 0;   // where the search for a free slot starts
};
} // namespace soundlib
