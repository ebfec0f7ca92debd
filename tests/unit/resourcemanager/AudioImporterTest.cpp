// Sound imports on SDL's dummy audio driver. The sounds are tiny WAV files
// saved under the engine's audio extensions: the decoder goes by the data,
// not by the name.
#include "resourcemanager/AudioImporter.h"

#include "audio/ChannelPool.h"
#include "resourcemanager/MAudio.h"
#include "resourcemanager/ResourceManager.h"
#include "resourcemanager/TResource.h"
#include "support/ScopedEnvironment.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace
{
// Puts the lowest byte first, as WAV requires: 44100 is 0xAC44, so with four bytes it becomes 44
// AC 00 00.
void AppendLittleEndian(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A mono 16-bit PCM WAV of `frames` frames of a square wave at 44100 Hz.
std::string WavFile(std::uint32_t frames)
{
    std::string data;
    // The sign flips every 50 frames, so a full wave takes 100 frames, or 441 Hz. Going through 16
    // bits turns -8000 into 0xE0C0, stored as C0 E0.
    for (std::uint32_t i = 0; i < frames; ++i)
        AppendLittleEndian(data, (i / 50) % 2 == 0 ? 8000u : static_cast<std::uint16_t>(-8000), 2);
    std::string file = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the format chunk
    // and 8 for the data header make 36. For 441 frames the data is 882 bytes, so the field holds
    // 918.
    AppendLittleEndian(file, 36 + static_cast<std::uint32_t>(data.size()), 4);
    file += "WAVEfmt ";
    AppendLittleEndian(file, 16, 4);    // format chunk size
    AppendLittleEndian(file, 1, 2);     // PCM
    AppendLittleEndian(file, 1, 2);     // channels
    AppendLittleEndian(file, 44100, 4); // frames per second
    AppendLittleEndian(file, 88200, 4); // bytes per second
    AppendLittleEndian(file, 2, 2);     // bytes per frame
    AppendLittleEndian(file, 16, 2);    // bits per sample
    file += "data";
    AppendLittleEndian(file, static_cast<std::uint32_t>(data.size()), 4);
    return file + data;
}

// Returns a borrowed pointer: the resource stays in a static that the next call replaces, so a
// result must not be used after another import. Null means a wrong resource type, a wrong path or
// no payload, which keeps those apart from a payload whose record is null.
MAudio* ImportAudio(const std::string& path)
{
    static std::unique_ptr<IResource> last;
    last = AudioImporter().Import(path);
    auto* resource = dynamic_cast<TResource<MAudio>*>(last.get());
    if (resource == nullptr || resource->mPath != path || resource->Get() == nullptr)
        return nullptr;
    return resource->Get();
}

TEST(AudioImporter, WithoutASoundSystemTheRecordIsNull)
{
    ScratchDirectory scratch;
    // The result depends on no sound system running, so every test that starts one has to shut it
    // down again.
    ASSERT_EQ(gFmodSystem, nullptr);
    std::filesystem::create_directories(scratch.Path() / "Data/Sounds");
    scratch.Write("Data/Sounds/beep.ogg", WavFile(441));

    const std::unique_ptr<IResource> resource = AudioImporter().Import("Data/Sounds/beep.ogg");
    auto* audio = dynamic_cast<TResource<MAudio>*>(resource.get());
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->mPath, "Data/Sounds/beep.ogg");
    // The payload exists and knows its path even without sound; what is missing is the record
    // inside it.
    ASSERT_NE(audio->Get(), nullptr);
    EXPECT_EQ(audio->Get()->mPath, "Data/Sounds/beep.ogg");
    EXPECT_EQ(audio->Get()->Record(), nullptr);
}

class AudioImporterWithSound : public testing::Test
{
protected:
    void SetUp() override
    {
        // SDL looks at this variable when audio is initialized, so it must be set before the sound
        // system starts.
        mEnvironment.Set("SDL_AUDIODRIVER", "dummy");
        std::filesystem::create_directories(mScratch.Path() / "Data/Sounds");
        StartSoundSystem();
        ASSERT_NE(gFmodSystem, nullptr);
    }
    // Runs before the members are destroyed, so audio is shut down while the scratch files and the
    // environment setting are still in place. Tests that expect gFmodSystem to be null rely on it.
    void TearDown() override { ShutdownAudio(); }

    ScopedEnvironment mEnvironment;
    ScratchDirectory mScratch;
};

TEST_F(AudioImporterWithSound, EveryAudioExtensionDecodesWhatItHolds)
{
    for (const char* path :
         {"Data/Sounds/beep.ogg", "Data/Sounds/beep.mp3", "Data/Sounds/beep.vcl"})
    {
        // The content is the same WAV each time, so a decoder chosen by extension would fail on
        // these names.
        mScratch.Write(path, WavFile(441));
        MAudio* audio = ImportAudio(path);
        ASSERT_NE(audio, nullptr) << path;
        ASSERT_NE(audio->Record(), nullptr) << path;
        EXPECT_FALSE(audio->Record()->mSound.IsNull()) << path;
        EXPECT_EQ(audio->Record()->mPath, path);
    }
}

TEST_F(AudioImporterWithSound, MissingOrUndecodableFileGivesANullRecord)
{
    // Covers both ways to fail: no file at all, and a file whose bytes are no sound. Either still
    // gives a payload, so callers test the record.
    mScratch.Write("Data/Sounds/noise.ogg", "not a sound at all");
    for (const char* path : {"Data/Sounds/missing.ogg", "Data/Sounds/noise.ogg"})
    {
        MAudio* audio = ImportAudio(path);
        ASSERT_NE(audio, nullptr) << path;
        EXPECT_EQ(audio->Record(), nullptr) << path;
    }
}

TEST_F(AudioImporterWithSound, TheManagerHandsOutOneRecordPerPath)
{
    mScratch.Write("Data/Sounds/beep.ogg", WavFile(441));
    ResourceManager manager;
    manager.Initialize();
    manager.Load("Data/Sounds/beep.ogg");
    TResource<MAudio>* audio = manager.GetAudio("Data/Sounds/beep.ogg");
    ASSERT_NE(audio, nullptr);
    // This pointer is borrowed and is read again after the delete below, so deleting the resource
    // must not free the record.
    SoundRecord* record = audio->Get()->Record();
    ASSERT_NE(record, nullptr);

    // What a sound emitter keeps survives a second load and a delete.
    manager.Load("Data/Sounds/beep.ogg");
    EXPECT_EQ(manager.GetAudio("Data/Sounds/beep.ogg")->Get()->Record(), record);
    manager.DeleteResource("Data/Sounds/beep.ogg");
    EXPECT_FALSE(record->mSound.IsNull());
    EXPECT_EQ(record->mPath, "Data/Sounds/beep.ogg");
}
} // namespace
