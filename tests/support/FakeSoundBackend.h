#pragma once
// A sound backend for tests of the channel pool and the audio manager: no
// device and no mixing, every call recorded.
//
// While it exists it is the current backend (SetSoundBackend), and its system
// is up. The channels it hands out are numbered 1, 2, 3, ... in the order of
// the plays and play until the test ends one (EndChannel, as if its sound
// reached its end) or the code stops it; calls on an ended channel are
// recorded but change nothing, as with the library.
//
//     FakeSoundBackend backend;
//     BuildChannelPool();
//     ChannelSlot* slot = PlayOnFreeChannel(&record, 0);
//     backend.EndChannel(slot->mChannel);
//     UpdateAudio();                                    // the slot is free again
//     EXPECT_EQ(backend.Count(FakeSoundBackend::Call::Update), 1);
#include "audio/SoundBackend.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

class FakeSoundBackend final : public SoundBackend
{
public:
    enum class Call
    {
        Play,
        SetPaused,
        SetLoopCount,
        SetVolume,
        IsPlaying,
        Stop,
        Update,
        ReleaseSystem
    };

    struct CallRecord
    {
        Call call;
        std::uint64_t channel = 0; // the handle's id; 0 for system calls and failed plays
        double value = 0.0;        // paused (0/1), loop count or volume
    };

    // What a channel was last told.
    struct ChannelState
    {
        const SoundRecord* record = nullptr;
        bool playing = true; // false once ended or stopped
        bool paused = false;
        int loopCount = 0; // as last set (the library would start an engine sound at -1)
        float volume = 1.0f;
    };

    FakeSoundBackend() { SetSoundBackend(this); }
    ~FakeSoundBackend() override { SetSoundBackend(nullptr); }

    // --- set up by the test ---
    bool mSystemUp = true;   // false: no sound system (ReleaseSystem also clears it)
    bool mFailPlays = false; // Play returns a null channel, as when the library has none

    // Ends a channel as if its sound reached its end.
    void EndChannel(SoundChannel channel)
    {
        if (const auto found = mChannels.find(channel.Id()); found != mChannels.end())
            found->second.playing = false;
    }

    // --- read by the test ---
    std::vector<CallRecord> mCalls;                  // every call, in order
    std::map<std::uint64_t, ChannelState> mChannels; // every channel handed out, by id

    const ChannelState& State(SoundChannel channel) const { return mChannels.at(channel.Id()); }
    int Count(Call call) const
    {
        return static_cast<int>(std::count_if(
            mCalls.begin(), mCalls.end(), [call](const CallRecord& r) { return r.call == call; }));
    }
    // The calls of one kind made on `channel`.
    int Count(Call call, SoundChannel channel) const
    {
        return static_cast<int>(std::count_if(
            mCalls.begin(), mCalls.end(),
            [&](const CallRecord& r) { return r.call == call && r.channel == channel.Id(); }));
    }
    int CountPlaying() const
    {
        return static_cast<int>(std::count_if(mChannels.begin(), mChannels.end(),
                                              [](const auto& entry)
                                              { return entry.second.playing; }));
    }

    // --- SoundBackend ---
    bool HasSystem() const override { return mSystemUp; }

    SoundChannel Play(const SoundRecord& record) override
    {
        if (mFailPlays)
        {
            mCalls.push_back({Call::Play, 0, 0.0});
            return {};
        }
        const std::uint64_t id = mChannels.size() + 1;
        mChannels[id].record = &record;
        mCalls.push_back({Call::Play, id, 0.0});
        return SoundChannel(id);
    }
    void SetPaused(SoundChannel channel, bool paused) override
    {
        Record(Call::SetPaused, channel, paused ? 1.0 : 0.0);
        if (ChannelState* state = Live(channel))
            state->paused = paused;
    }
    void SetLoopCount(SoundChannel channel, int loops) override
    {
        Record(Call::SetLoopCount, channel, loops);
        if (ChannelState* state = Live(channel))
            state->loopCount = loops;
    }
    void SetVolume(SoundChannel channel, float volume) override
    {
        Record(Call::SetVolume, channel, volume);
        if (ChannelState* state = Live(channel))
            state->volume = volume;
    }
    bool IsPlaying(SoundChannel channel) override
    {
        Record(Call::IsPlaying, channel, 0.0);
        return Live(channel) != nullptr;
    }
    void Stop(SoundChannel channel) override
    {
        Record(Call::Stop, channel, 0.0);
        if (ChannelState* state = Live(channel))
            state->playing = false;
    }
    void Update() override { Record(Call::Update, SoundChannel(), 0.0); }
    void ReleaseSystem() override
    {
        Record(Call::ReleaseSystem, SoundChannel(), 0.0);
        mSystemUp = false;
        for (auto& entry : mChannels)
            entry.second.playing = false;
    }

private:
    void Record(Call call, SoundChannel channel, double value)
    {
        mCalls.push_back({call, channel.Id(), value});
    }
    ChannelState* Live(SoundChannel channel)
    {
        const auto found = mChannels.find(channel.Id());
        return found != mChannels.end() && found->second.playing ? &found->second : nullptr;
    }
};
