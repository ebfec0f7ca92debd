#include "audio/SoundBackend.h"

#include "audio/ChannelPool.h"
#include "resourcemanager/SoundRecord.h"

#include <unordered_map>

namespace
{
// The sound library through gFmodSystem. Handles are numbered here and map
// to the library's channels; a channel is forgotten once it is seen to have
// ended or is stopped, so the map holds about the channels that still play.
class LibrarySoundBackend final : public SoundBackend
{
public:
    bool HasSystem() const override { return gFmodSystem != nullptr; }

    SoundChannel Play(const SoundRecord& record) override
    {
        if (gFmodSystem == nullptr)
            return {};
        soundlib::Channel channel;
        gFmodSystem->PlaySound(record.mSound, false, &channel);
        if (channel.IsNull())
            return {};
        if (mChannels.size() >= static_cast<std::size_t>(soundlib::System::kMaxChannels))
            ForgetEnded();
        const std::uint64_t id = ++mLastId;
        mChannels.emplace(id, channel);
        return SoundChannel(id);
    }

    void SetPaused(SoundChannel channel, bool paused) override
    {
        if (const soundlib::Channel* found = Find(channel))
            found->SetPaused(paused);
    }

    void SetLoopCount(SoundChannel channel, int loops) override
    {
        if (const soundlib::Channel* found = Find(channel))
            found->SetLoopCount(loops);
    }

    void SetVolume(SoundChannel channel, float volume) override
    {
        if (const soundlib::Channel* found = Find(channel))
            found->SetVolume(volume);
    }

    bool IsPlaying(SoundChannel channel) override
    {
        const auto found = mChannels.find(channel.Id());
        if (found == mChannels.end())
            return false;
        bool playing = false;
        found->second.IsPlaying(&playing);
        // An ended channel never plays again.
        if (!playing)
            mChannels.erase(found);
        return playing;
    }

    void Stop(SoundChannel channel) override
    {
        const auto found = mChannels.find(channel.Id());
        if (found == mChannels.end())
            return;
        found->second.Stop();
        mChannels.erase(found);
    }

    void Update() override
    {
        if (gFmodSystem != nullptr)
            gFmodSystem->Update();
    }

    void ReleaseSystem() override
    {
        mChannels.clear();
        if (gFmodSystem == nullptr)
            return;
        gFmodSystem->Release();
        gFmodSystem = nullptr;
    }

private:
    const soundlib::Channel* Find(SoundChannel channel) const
    {
        const auto found = mChannels.find(channel.Id());
        return found == mChannels.end() ? nullptr : &found->second;
    }

    // Handles whose owner never asked after them again must not pile up.
    void ForgetEnded()
    {
        std::erase_if(mChannels,
                      [](const auto& entry)
                      {
                          bool playing = false;
                          entry.second.IsPlaying(&playing);
                          return !playing;
                      });
    }

    std::unordered_map<std::uint64_t, soundlib::Channel> mChannels; // handle id -> channel
    std::uint64_t mLastId = 0; // ids are never reused, not even across systems
};

SoundBackend* gInstalledBackend = nullptr; // a test's fake; null: the library

LibrarySoundBackend& LibraryBackend()
{
    // Never destroyed: objects torn down by other static destructors at exit
    // may still stop their channels through it.
    static LibrarySoundBackend& backend = *new LibrarySoundBackend();
    return backend;
}
} // namespace

void SetSoundBackend(SoundBackend* backend)
{
    gInstalledBackend = backend;
}

SoundBackend& CurrentSoundBackend()
{
    return gInstalledBackend != nullptr ? *gInstalledBackend : LibraryBackend();
}

void SoundChannel::SetPaused(bool paused) const
{
    if (!IsNull())
        CurrentSoundBackend().SetPaused(*this, paused);
}

void SoundChannel::SetLoopCount(int loops) const
{
    if (!IsNull())
        CurrentSoundBackend().SetLoopCount(*this, loops);
}

void SoundChannel::SetVolume(float volume) const
{
    if (!IsNull())
        CurrentSoundBackend().SetVolume(*this, volume);
}

bool SoundChannel::IsPlaying() const
{
    return !IsNull() && CurrentSoundBackend().IsPlaying(*this);
}

void SoundChannel::Stop() const
{
    if (!IsNull())
        CurrentSoundBackend().Stop(*this);
}
