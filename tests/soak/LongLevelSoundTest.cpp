// A long stay in one level on the real sound library: a step sound spawned
// from the shipped archetype every frame, far more sound objects than the
// sound tables have entries, must still be heard at the end. SDL's disk
// driver writes what the device would play (44100 Hz, 16-bit stereo) to a
// file, which is read back. Runs without a display, in real time.
#include "audio/AudioCmpManager.h"
#include "audio/ChannelPool.h"
#include "audio/OneShotSounds.h"
#include "audio/SoundEmitter.h"
#include "audio/SoundListener.h"
#include "core/GlobalFlags.h"
#include "resourcemanager/ResourceManager.h"
#include "support/RepositoryData.h"
#include "support/ScopedEnvironment.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

using nlohmann::json;

namespace
{
constexpr int kFrames = 2400;
constexpr int kFramesPerSecond = 120;
constexpr std::size_t kDeviceRate = 44100;
constexpr std::size_t kDeviceChannels = 2;

json Object(const std::string& name, json comps)
{
    json object = {{".name", name},
                   {"Position", {{"x", 0.0}, {"y", 0.0}}},
                   {"Scale", {{"x", 1.0}, {"y", 1.0}}},
                   {"Orientation", 0.0},
                   {"Z-Order", 0.0},
                   {"children", nullptr},
                   {"comps", json::array()}};
    object["comps"].push_back({{".type", "TransformComp"},
                               {"position", {{"x", 0.0}, {"y", 0.0}}},
                               {"rotation", 0.0},
                               {"scale", {{"x", 1.0}, {"y", 1.0}}}});
    for (json& comp : comps)
        object["comps"].push_back(std::move(comp));
    return object;
}

// One space: a listener that hears everything at full level, and the object
// whose steps are heard.
std::string WalkLevel()
{
    json space = Object("Walk", json::array());
    space["children"] =
        json::array({Object("Ear", json::array({{{".type", "SoundListener"},
                                                 {"MaxRange", 0.0},
                                                 {"MinRange", 0.0},
                                                 {"Pos", {{"x", 0.0}, {"y", 0.0}}}}})),
                     Object("Walker", json::array())});
    return json{{"..Spaces", json::array({space})}}.dump(4);
}

// The device's output as written by the disk driver.
std::vector<std::int16_t> ReadSamples(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                               static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8);
    return samples;
}

class LongLevelSoundTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        mEnvironment.Set("SDL_AUDIODRIVER", "disk");
        mEnvironment.Set("SDL_DISKAUDIOFILE", Output().string());
        RegisterCreator<SoundEmitter>(*Factory::GetInstance());
        RegisterCreator<SoundListener>(*Factory::GetInstance());
        ResourceManager::GetInstance()->Initialize();
        gPaused = false;
        gEffectsVolume = 50.0f;

        std::filesystem::create_directories(mScratch.Path() / "Data/Music");
        std::filesystem::copy_file(RepositoryData() / "Music/Step.ogg",
                                   mScratch.Path() / "Data/Music/Step.ogg");
        std::filesystem::copy_file(RepositoryData() / "Archtypes/StepSound.json",
                                   mScratch.Path() / "Data/Archtypes/StepSound.json");
        mScratch.Write("Data/Levels/LongWalk.json", WalkLevel());

        StartSoundSystem();
        ASSERT_NE(gFmodSystem, nullptr) << "no sound system on the disk driver";
    }
    void TearDown() override
    {
        ShutdownAudio();
        WorldFixture::TearDown();
    }

    std::filesystem::path Output() const { return mScratch.Path() / "audio.raw"; }

    ScopedEnvironment mEnvironment;
};

TEST_F(LongLevelSoundTest, StepsSpawnedEveryFrameAreStillMixedInTheLastSecond)
{
    gObjectManager.LoadLevel("LongWalk.json");
    ASSERT_EQ(gObjectManager.mObjects.size(), 1u);
    ZGameObject* space = gObjectManager.mObjects.front();
    ASSERT_EQ(space->mChildren.size(), 2u);
    const ZGameObject* walker = space->mChildren[1];

    int lastSecondSilent = 0; // steps of the last second that got no channel
    int lastSecondMixing = 0; // frames of the last second with a channel sounding
    const auto frameTime = std::chrono::nanoseconds(1'000'000'000 / kFramesPerSecond);
    auto next = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kFrames; ++frame)
    {
        SoundEmitter* step = SpawnSoundArchetype("StepSound.json", walker);
        ASSERT_NE(step, nullptr) << frame;
        step->mPlay = true;
        step->mLoop = false;
        AudioCmpManager::GetInstance()->Update();
        UpdateAudio();
        gObjectManager.FlushDeletions();

        if (frame >= kFrames - kFramesPerSecond)
        {
            const bool started =
                step->mIndex >= 0 &&
                SlotPlaysFor(gChannelTable[static_cast<std::size_t>(step->mIndex)], step->mIndex);
            lastSecondSilent += started ? 0 : 1;
            int sounding = 0;
            gFmodSystem->GetChannelsPlaying(&sounding);
            lastSecondMixing += sounding > 0 ? 1 : 0;
        }
        next += frameTime;
        std::this_thread::sleep_until(next);
    }
    EXPECT_EQ(space->mChildren.size(), static_cast<std::size_t>(2 + kFrames))
        << "every spawned sound object stays in the level";
    EXPECT_EQ(lastSecondSilent, 0) << "steps of the last second that found no channel";
    EXPECT_EQ(lastSecondMixing, kFramesPerSecond);

    ShutdownAudio(); // closes the device: the file is complete
    const std::vector<std::int16_t> samples = ReadSamples(Output());
    const std::size_t second = kDeviceRate * kDeviceChannels;
    ASSERT_GE(samples.size(), second) << "the disk driver wrote less than a second";
    std::size_t loud = 0;
    for (auto sample = samples.end() - static_cast<std::ptrdiff_t>(second); sample != samples.end();
         ++sample)
        loud += std::abs(*sample) > 1000 ? 1 : 0;
    std::printf("%zu samples written, %zu of the last second's %zu above 1000\n", samples.size(),
                loud, second);
    // A tenth of the last second well above the noise floor.
    EXPECT_GE(loud, second / 10);
}
} // namespace
