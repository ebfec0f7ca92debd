#pragma once
// The sound library: one System that owns the audio device, sounds decoded
// from files, and channels that play them.
//
// Every call is made on the main thread; mixing runs on SDL's audio thread.
// No call throws. Only one System can hold the audio device at a time.
#include "soundlib/Channel.h"
#include "soundlib/Result.h"
#include "soundlib/Sound.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace soundlib
{
class Mixer;
struct Clip;

class System
{
public:
    // Largest channel count Init accepts.
    static constexpr int kMaxChannels = 4096;

    System(const System&) = delete;
    System& operator=(const System&) = delete;

    // Starts SDL's audio subsystem and opens the device (44100 Hz, 16-bit
    // stereo) with `maxChannels` channels that can play at once. kErrOutput
    // when there is no usable device; the system then stays silent and only
    // Release is of use.
    Result Init(int maxChannels);
    // Decodes the whole file (wav, ogg, mp3, flac). Backslashes in the path
    // are read as slashes. `mode` combines the kMode flags. On failure `*out`
    // is null.
    Result CreateSound(const char* path, unsigned mode, Sound* out);
    // Plays the sound on a free channel; it starts sounding at the next Update,
    // so the settings made in between apply from its first sample. When every
    // channel is busy: kErrChannelsExhausted, nothing is stolen and `*out` is
    // null. `out` may be null when the caller needs no handle.
    Result PlaySound(Sound sound, bool paused, Channel* out);
    // Once per frame: starts the channels played since the last Update.
    Result Update();
    // Channels playing, paused or waiting for the next Update.
    Result GetChannelsPlaying(int* out) const;
    // Closes the device, frees everything and deletes this object. Every
    // channel and sound handle is dead afterwards. Works when SDL has already
    // been quit, and from a static destructor at exit.
    Result Release();

private:
    friend Result CreateSystem(System** out);
    System();
    ~System();

    void CloseDevice();

    std::uint64_t mSerial;                     // tells this system's sounds from others'
    std::shared_ptr<Mixer> mMixer;             // null until Init succeeds
    std::vector<std::shared_ptr<Clip>> mClips; // every sound created, until Release
    bool mDeviceOpen = false;
};

// Makes a System; release it with System::Release. `*out` is null on failure.
Result CreateSystem(System** out);
} // namespace soundlib
