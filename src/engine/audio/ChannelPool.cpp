#include "audio/ChannelPool.h"

soundlib::System* gFmodSystem = nullptr;

namespace
{
// Releases the system at process exit when main never reached its shutdown.
struct ReleaseAtExit
{
    ReleaseAtExit() = default;
    ReleaseAtExit(const ReleaseAtExit&) = delete;
    ReleaseAtExit& operator=(const ReleaseAtExit&) = delete;
    ~ReleaseAtExit() { ShutdownAudio(); }
} gReleaseAtExit;
} // namespace

void StartSoundSystem()
{
    if (soundlib::CreateSystem(&gFmodSystem) != soundlib::kOk || gFmodSystem == nullptr)
    {
        gFmodSystem = nullptr;
        return;
    }
    if (gFmodSystem->Init(kChannelCount) != soundlib::kOk)
    {
        gFmodSystem->Release();
        gFmodSystem = nullptr;
    }
}

void UpdateAudio()
{
    if (gFmodSystem != nullptr)
        gFmodSystem->Update();
}

void PauseAllChannels()
{
    // The channel pool arrives with the audio components; nothing plays yet.
}

void StopAllChannels()
{
    // As PauseAllChannels: no channel is handed out yet.
}

void ShutdownAudio()
{
    if (gFmodSystem == nullptr)
        return;
    gFmodSystem->Release();
    gFmodSystem = nullptr;
}
