#pragma once
// The handful of sound-library calls the channel pool and the audio manager
// make, behind one small interface, so that their logic can run against a
// fake in tests. The real backend plays through gFmodSystem.
//
// Contract shared by every backend:
// - every call is made on the main thread;
// - channel calls on a null handle, or on a channel that has ended or was
//   stopped, change nothing;
// - no channel call is made while HasSystem() is false.
#include <cstdint>

struct SoundRecord;

// A channel as a backend hands it out: an opaque number, 0 when null. Like
// the library's own channels, a handle stays non-null after its sound ended;
// calls on it then do nothing and IsPlaying() is false. The calls go to the
// current backend.
class SoundChannel
{
public:
    SoundChannel() = default;
    explicit SoundChannel(std::uint64_t id) : mId(id) {}

    explicit operator bool() const { return mId != 0; }
    bool IsNull() const { return mId == 0; }
    std::uint64_t Id() const { return mId; }
    bool operator==(const SoundChannel&) const = default;

    void SetPaused(bool paused) const;
    // -1: loop for ever; 0: play once.
    void SetLoopCount(int loops) const;
    // 0..1.
    void SetVolume(float volume) const;
    // True while the sound plays, is paused or waits to start; false once it
    // ended or was stopped, and for a null handle.
    bool IsPlaying() const;
    void Stop() const;

private:
    std::uint64_t mId = 0;
};

class SoundBackend
{
public:
    SoundBackend() = default;
    virtual ~SoundBackend() = default;
    SoundBackend(const SoundBackend&) = delete;
    SoundBackend& operator=(const SoundBackend&) = delete;

    // A sound system is up; every other call is of use only then.
    virtual bool HasSystem() const = 0;
    // Plays the record's sound, not paused; a null handle when no channel
    // came back (no free library channel, a sound that failed to load).
    virtual SoundChannel Play(const SoundRecord& record) = 0;
    virtual void SetPaused(SoundChannel channel, bool paused) = 0;
    virtual void SetLoopCount(SoundChannel channel, int loops) = 0;
    virtual void SetVolume(SoundChannel channel, float volume) = 0;
    virtual bool IsPlaying(SoundChannel channel) = 0;
    virtual void Stop(SoundChannel channel) = 0;
    // Once per frame, before the channels are examined.
    virtual void Update() = 0;
    // Releases the system; HasSystem() is false afterwards and every handle
    // dead.
    virtual void ReleaseSystem() = 0;
};

// Tests put a fake in place; null puts the real backend back. The backend
// must outlive its installation.
void SetSoundBackend(SoundBackend* backend);
// The fake when one is installed, otherwise the real backend.
SoundBackend& CurrentSoundBackend();
