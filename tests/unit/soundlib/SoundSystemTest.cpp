// The sound library through its public calls, on SDL's dummy audio driver
// (which runs the mixing thread at the device's pace) or on the disk driver
// where the mixed samples are checked. The sounds are short WAV files written
// into a temporary directory.
#include "soundlib/SoundSystem.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace soundlib
{
namespace
{
namespace fs = std::filesystem;

// A channel playing a sound of this mode repeats until its loop count is set to 0 or it is
// stopped. One playing a kModeDefault sound ends after a single pass.
constexpr unsigned kEngineMode = kModeLoopNormal | kMode2D;
// 44100 frames a second times 0.02 seconds is 882.
constexpr std::size_t kTwentyMs = 882; // frames at 44100 Hz
// Longer than one device buffer (1024 frames), so the position seen between
// frames shows every return to the start of a looping sound.
constexpr std::size_t kFortyMs = 1764;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const std::string& value) : mName(name)
    {
        if (const char* old = std::getenv(name))
        {
            // The old value is copied before setenv runs, because getenv's pointer may lead to
            // storage that setenv changes.
            mOld = old;
        }
        // The 1 lets setenv replace a value that is already there.
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        // An empty mOld means the variable did not exist. That is not the same as existing with an
        // empty value, so it is removed and not set to "".
        if (mOld)
        {
            setenv(mName.c_str(), mOld->c_str(), 1);
        }
        else
        {
            unsetenv(mName.c_str());
        }
    }
    // A copy would restore the old value a second time, perhaps after another scope had set a new
    // one.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string mName;
    std::optional<std::string> mOld;
};

// Writes the lowest `bytes` bytes of the value, lowest first, whatever the byte order of the
// machine. 44100 is 0xAC44, so four bytes come out as 44 AC 00 00.
void PutLittleEndian(std::ofstream& file, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
    {
        file.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// A 16-bit PCM WAV file.
void WriteWav(const fs::path& path, int frequency, int channels,
              const std::vector<std::int16_t>& samples)
{
    std::ofstream file(path, std::ios::binary);
    // `samples` holds single values and not frames, so the size is two bytes each and already
    // covers all channels.
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto blockAlign = static_cast<std::uint32_t>(channels * 2);
    file.write("RIFF", 4);
    // The RIFF size leaves out its own 8 leading bytes. The header is 44 bytes long, which gives
    // 36 plus the data.
    PutLittleEndian(file, 36 + dataBytes, 4);
    file.write("WAVEfmt ", 8);
    // The length of the format block that follows: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    PutLittleEndian(file, 16, 4);
    PutLittleEndian(file, 1, 2); // PCM
    PutLittleEndian(file, static_cast<std::uint32_t>(channels), 2);
    PutLittleEndian(file, static_cast<std::uint32_t>(frequency), 4);
    // Bytes per second: for stereo at 44100 Hz this is 44100 * 4 = 176400.
    PutLittleEndian(file, static_cast<std::uint32_t>(frequency) * blockAlign, 4);
    PutLittleEndian(file, blockAlign, 2);
    PutLittleEndian(file, 16, 2);
    file.write("data", 4);
    PutLittleEndian(file, dataBytes, 4);
    for (const std::int16_t sample : samples)
    {
        // Going through uint16_t keeps the bit pattern of a negative sample: -2 is written as FE
        // FF.
        PutLittleEndian(file, static_cast<std::uint16_t>(sample), 2);
    }
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    // The unnamed stream is closed at the end of the statement, so the file is complete when the
    // function returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

fs::path MakeTempDir()
{
    // mkdtemp writes the chosen name over the X's, so it needs a writable string, and that same
    // string is the result.
    std::string pattern = (fs::temp_directory_path() / "halvenor-soundlib-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
    {
        // ADD_FAILURE is used because the ASSERT macros return from the function without a value,
        // which one that returns a path cannot do.
        ADD_FAILURE() << "no temporary directory";
    }
    return pattern;
}

bool Playing(const Channel& channel)
{
    // Starts as true, so an ended or null channel reads as false only because IsPlaying writes it.
    bool playing = true;
    channel.IsPlaying(&playing);
    return playing;
}

unsigned Position(const Channel& channel)
{
    // A channel that has ended also reads as 0, so callers that care must ask Playing as well.
    unsigned position = 0;
    channel.GetPosition(&position);
    return position;
}

void Sleep(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Each test begins with the dummy driver set and an empty directory, but without a system: it
// calls Start when its files and environment are ready. The mixing thread runs beside the test, so
// tests wait for a state with RunFramesUntil and do not count on exact times. A test that needs
// another driver puts a ScopedEnv of its own before Start.
class SoundSystemTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // Null when the test made no system or has already released it, so nothing is released
        // twice.
        if (mSystem != nullptr)
        {
            mSystem->Release();
        }
        // With an error_code remove_all reports its errors there and does not throw, so leftover
        // files do not fail a test.
        std::error_code ignored;
        fs::remove_all(mDir, ignored);
    }

    // A failed ASSERT leaves only this function, so the tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void Start(int channels = 8)
    {
        ASSERT_EQ(CreateSystem(&mSystem), kOk);
        ASSERT_NE(mSystem, nullptr);
        ASSERT_EQ(mSystem->Init(channels), kOk);
    }

    void Release()
    {
        ASSERT_EQ(mSystem->Release(), kOk);
        // Cleared so that TearDown leaves it alone and the test can call Start again.
        mSystem = nullptr;
    }

    // A stereo 44100 Hz sound of `frames` frames, so its length in device
    // frames is exactly `frames`.
    Sound MakeSound(const std::string& name, std::size_t frames, unsigned mode,
                    std::int16_t value = 1000)
    {
        const fs::path path = mDir / name;
        WriteWav(path, 44100, 2, std::vector<std::int16_t>(frames * 2, value));
        Sound sound;
        // EXPECT and not ASSERT, because the function returns a value. After a failure the caller
        // gets a null sound.
        EXPECT_EQ(mSystem->CreateSound(path.c_str(), mode, &sound), kOk) << name;
        return sound;
    }

    // The channel counts as playing from here on, but it needs an Update before it is heard. Calls
    // made in between act on a waiting channel.
    Channel Play(const Sound& sound, bool paused = false)
    {
        Channel channel;
        EXPECT_EQ(mSystem->PlaySound(sound, paused, &channel), kOk);
        EXPECT_FALSE(channel.IsNull());
        return channel;
    }

    // Runs frames (Update, then a short sleep) until `done` holds; false after a
    // generous time limit, which only a stuck mixer reaches.
    bool RunFramesUntil(const std::function<bool()>& done)
    {
        // The steady clock is not moved by changes to the system time, so the limit stays five
        // seconds.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < limit)
        {
            // Update comes before the check, so a channel that has just been played is started
            // before `done` first looks at it.
            mSystem->Update();
            if (done())
            {
                return true;
            }
            // 2 ms is far less than a device buffer (1024 frames, about 23 ms), so the position is
            // read several times for each buffer mixed.
            Sleep(2);
        }
        return false;
    }

    // For tests that must show that nothing changes over time, or that need the device to run on
    // for a while.
    void RunFramesFor(int ms)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end)
        {
            mSystem->Update();
            Sleep(2);
        }
    }

    // True once the channel's position has gone back to the start `times` times.
    bool RunFramesUntilWrapped(const Channel& channel, int times)
    {
        // A pass is noticed by the position falling. With 1024-frame buffers a 1764-frame loop
        // reads 1024, then 2048 - 1764 = 284, then 1308, then 568, so each return to the start
        // shows as a drop.
        unsigned last = 0;
        int wraps = 0;
        return RunFramesUntil(
                   [&]
                   {
                       const unsigned now = Position(channel);
                       if (now < last)
                       {
                           ++wraps;
                       }
                       last = now;
                       // A channel that has ended stops the wait at once. Its position then reads
                       // 0, which can itself look like one return, so `times` must be at least 2
                       // to tell a loop from a one-shot.
                       return wraps >= times || !Playing(channel);
                   }) &&
               wraps >= times;
    }

    // Declared first, so the driver is chosen before a test can call Init, and the old value comes
    // back only after TearDown has released the system.
    ScopedEnv mDriver{"SDL_AUDIODRIVER", "dummy"};
    fs::path mDir = MakeTempDir();
    // Owned through a plain pointer: Release() or TearDown gives it back.
    System* mSystem = nullptr;
};

// --- Sounds -----------------------------------------------------------------

TEST_F(SoundSystemTest, CreateSoundOfAFileThatCannotBeReadFailsWithANullSound)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    WriteBytes(mDir / "empty.wav", "");
    WriteBytes(mDir / "garbage.ogg", "this is not a sound file at all, only text");
    // The length is given because the text contains zero bytes, where a plain C string would end.
    // The 16 bytes stop right after the "fmt " tag, before any format data.
    WriteBytes(mDir / "truncated.wav", std::string("RIFF\x24\x10\0\0WAVEfmt ", 16));
    // The path exists but is no file. Which error that leads to is left open, and only failure is
    // demanded.
    fs::create_directory(mDir / "folder.wav");
    struct Case
    {
        std::string path;
        std::optional<Result> expected; // nullopt: any failure
    };
    const Case cases[] = {
        {(mDir / "missing.wav").string(), kErrFileNotFound},
        {mDir.string() + "\\no\\such\\file.ogg", kErrFileNotFound},
        {"", kErrFileNotFound},
        {(mDir / "empty.wav").string(), kErrFormat},
        {(mDir / "garbage.ogg").string(), kErrFormat},
        {(mDir / "truncated.wav").string(), kErrFormat},
        {(mDir / "folder.wav").string(), std::nullopt},
    };
    const Sound good = MakeSound("good.wav", 10, kModeDefault);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        // Starts as a good sound, so the null result below shows that a failed CreateSound clears
        // what the caller passed in.
        Sound sound = good;
        const Result result = mSystem->CreateSound(c.path.c_str(), kEngineMode, &sound);
        EXPECT_NE(result, kOk);
        if (c.expected)
        {
            EXPECT_EQ(result, *c.expected);
        }
        EXPECT_TRUE(sound.IsNull());
        EXPECT_FALSE(sound);
    }
}

TEST_F(SoundSystemTest, CreateSoundRefusesBadArguments)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    const fs::path path = mDir / "ok.wav";
    WriteWav(path, 44100, 2, std::vector<std::int16_t>(20, 1));
    Sound sound;
    EXPECT_EQ(mSystem->CreateSound(nullptr, kModeDefault, &sound), kErrInvalidParam);
    EXPECT_EQ(mSystem->CreateSound(path.c_str(), kModeDefault, nullptr), kErrInvalidParam);
    // A mode bit outside those the library accepts. The file itself is good, so the mode is the
    // only reason to refuse.
    EXPECT_EQ(mSystem->CreateSound(path.c_str(), 1u << 20, &sound), kErrInvalidParam);
    EXPECT_TRUE(sound.IsNull());
}

TEST_F(SoundSystemTest, CreateSoundOpensBackslashPathsAndConvertsToTheDeviceFormat)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    fs::create_directories(mDir / "Data" / "Sounds");
    // 50 ms, mono, at half the device rate.
    WriteWav(mDir / "Data" / "Sounds" / "half.wav", 22050, 1, std::vector<std::int16_t>(1102, 500));
    Sound sound;
    const std::string path = mDir.string() + "\\Data\\Sounds\\half.wav";
    ASSERT_EQ(mSystem->CreateSound(path.c_str(), kEngineMode, &sound), kOk);
    ASSERT_TRUE(sound);
    unsigned frames = 0;
    ASSERT_EQ(sound.GetLength(&frames), kOk);
    // 1102 mono frames at 22050 Hz become 2204 at 44100 Hz. The margin of 8 leaves room for what a
    // resampler adds or drops at the ends.
    EXPECT_NEAR(frames, 2204, 8);

    const Sound exact = MakeSound("exact.wav", 1234, kModeDefault);
    ASSERT_EQ(exact.GetLength(&frames), kOk);
    // Already in the device's rate and channel count, so no frame may be gained or lost.
    EXPECT_EQ(frames, 1234u);
}

TEST_F(SoundSystemTest, SoundCallsBeforeInitFail)
{
    // Created but not initialised, so there is an object to call but no device behind it.
    ASSERT_EQ(CreateSystem(&mSystem), kOk);
    WriteWav(mDir / "a.wav", 44100, 2, std::vector<std::int16_t>(20, 1));
    Sound sound;
    EXPECT_EQ(mSystem->CreateSound((mDir / "a.wav").c_str(), kModeDefault, &sound),
              kErrNotInitialized);
    EXPECT_TRUE(sound.IsNull());
    Channel channel;
    // The sound is null here as well, yet the missing Init is what gets reported: that check comes
    // first.
    EXPECT_EQ(mSystem->PlaySound(sound, false, &channel), kErrNotInitialized);
    EXPECT_TRUE(channel.IsNull());
    EXPECT_EQ(mSystem->Update(), kErrNotInitialized);
}

TEST_F(SoundSystemTest, SoundOfAReleasedSystemIsNullAndNotPlayed)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    const Sound old = MakeSound("a.wav", kTwentyMs, kModeDefault);
    ASSERT_NO_FATAL_FAILURE(Release());
    EXPECT_TRUE(old.IsNull()); // its samples went with its system
    unsigned frames = 1;
    EXPECT_EQ(old.GetLength(&frames), kErrInvalidHandle);
    // The old handle must be refused by a running system too, not just while there is none.
    ASSERT_NO_FATAL_FAILURE(Start());
    Channel channel;
    EXPECT_EQ(mSystem->PlaySound(old, false, &channel), kErrInvalidHandle);
    EXPECT_TRUE(channel.IsNull());
    EXPECT_EQ(mSystem->PlaySound(Sound(), false, &channel), kErrInvalidHandle);
    EXPECT_TRUE(channel.IsNull());
}

// --- Channels while they play -----------------------------------------------

TEST_F(SoundSystemTest, OneShotEndsAndThenReportsNotPlaying)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    const Sound sound = MakeSound("shot.wav", kTwentyMs, kModeDefault);
    const Channel channel = Play(sound);
    EXPECT_TRUE(Playing(channel)); // waiting for the next Update still counts
    ASSERT_TRUE(RunFramesUntil([&] { return !Playing(channel); }));

    bool playing = true;
    EXPECT_EQ(channel.IsPlaying(&playing), kErrInvalidHandle);
    EXPECT_FALSE(playing);
    int count = -1;
    ASSERT_EQ(mSystem->GetChannelsPlaying(&count), kOk);
    EXPECT_EQ(count, 0);
}

TEST_F(SoundSystemTest, LoopingChannelPlaysPastItsLengthUntilLoopCountIsZero)
{
    // `afterPlay` runs between PlaySound and the first Update, so the cases change the loop count
    // of a channel that is still waiting to start.
    struct Case
    {
        const char* name;
        unsigned mode;
        std::function<void(const Channel&)> afterPlay;
    };
    const Case cases[] = {
        {"looping mode", kEngineMode, [](const Channel&) {}},
        {"one-shot mode set to -1", kModeDefault,
         [](const Channel& c) { EXPECT_EQ(c.SetLoopCount(-1), kOk); }},
        {"0 then -1 before the next Update", kEngineMode,
         [](const Channel& c)
         {
             EXPECT_EQ(c.SetPaused(false), kOk);
             EXPECT_EQ(c.SetLoopCount(0), kOk);
             // The last value set before the start is the one that counts. A 0 that had already
             // ended the channel could not be taken back here.
             EXPECT_EQ(c.SetLoopCount(-1), kOk);
         }},
    };
    ASSERT_NO_FATAL_FAILURE(Start());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Sound sound = MakeSound("loop.wav", kFortyMs, c.mode);
        const Channel channel = Play(sound);
        c.afterPlay(channel);
        // A one-shot can show at most one return to the start, so three prove that it loops.
        EXPECT_TRUE(RunFramesUntilWrapped(channel, 3));
        EXPECT_TRUE(Playing(channel));

        // The current pass is still played to its end, so the channel is waited for and not
        // expected to be over at once.
        ASSERT_EQ(channel.SetLoopCount(0), kOk);
        EXPECT_TRUE(RunFramesUntil([&] { return !Playing(channel); }));
    }
}

TEST_F(SoundSystemTest, PausedChannelCountsAsPlayingAndDoesNotAdvance)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    // 200 ms: ample time to pause it again before it ends.
    const Sound sound = MakeSound("paused.wav", kTwentyMs * 10, kModeDefault);
    const Channel channel = Play(sound, true);
    RunFramesFor(120); // several device buffers
    EXPECT_TRUE(Playing(channel));
    EXPECT_EQ(Position(channel), 0u);

    ASSERT_EQ(channel.SetPaused(false), kOk);
    // Also stops if the channel has ended, so that case fails at the next line and not after the
    // full time limit.
    ASSERT_TRUE(RunFramesUntil([&] { return Position(channel) > 0 || !Playing(channel); }));
    ASSERT_TRUE(Playing(channel));
    ASSERT_EQ(channel.SetPaused(true), kOk);
    // Read after the pause and not before it, since the mixing thread could move the position
    // between the two calls.
    const unsigned held = Position(channel);
    RunFramesFor(120);
    EXPECT_TRUE(Playing(channel));
    EXPECT_EQ(Position(channel), held);
    int count = 0;
    ASSERT_EQ(mSystem->GetChannelsPlaying(&count), kOk);
    EXPECT_EQ(count, 1);

    ASSERT_EQ(channel.SetPaused(false), kOk);
    // The resumed channel plays out its remainder and ends like any one-shot.
    EXPECT_TRUE(RunFramesUntil([&] { return !Playing(channel); }));
}

TEST_F(SoundSystemTest, StopEndsTheChannel)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    const Sound sound = MakeSound("stop.wav", kTwentyMs, kEngineMode);
    const Channel channel = Play(sound);
    mSystem->Update();
    ASSERT_TRUE(Playing(channel));
    EXPECT_EQ(channel.Stop(), kOk);
    // Checked without an Update: Stop takes effect at once.
    EXPECT_FALSE(Playing(channel));
    EXPECT_EQ(channel.Stop(), kErrInvalidHandle);
    EXPECT_EQ(channel.SetPaused(false), kErrInvalidHandle);
    int count = -1;
    ASSERT_EQ(mSystem->GetChannelsPlaying(&count), kOk);
    EXPECT_EQ(count, 0);
}

TEST_F(SoundSystemTest, CallsOnAnEndedChannelDoNotTouchTheNewerSoundOnItsSlot)
{
    // With a single channel the second sound has to reuse the slot of the first.
    ASSERT_NO_FATAL_FAILURE(Start(1));
    const Sound shot = MakeSound("shot.wav", kTwentyMs, kModeDefault);
    const Sound loop = MakeSound("loop.wav", kFortyMs, kEngineMode);
    const Channel old = Play(shot);
    ASSERT_TRUE(RunFramesUntil([&] { return !Playing(old); }));

    const Channel current = Play(loop); // the only slot, handed out again
    mSystem->Update();
    EXPECT_EQ(old.SetPaused(true), kErrInvalidHandle);
    EXPECT_EQ(old.SetLoopCount(0), kErrInvalidHandle);
    EXPECT_EQ(old.SetVolume(0.0f), kErrInvalidHandle);
    EXPECT_EQ(old.Stop(), kErrInvalidHandle);
    EXPECT_FALSE(Playing(old));
    // Starts as 7, so the 0 below shows that a refused GetPosition still writes its result.
    unsigned position = 7;
    EXPECT_EQ(old.GetPosition(&position), kErrInvalidHandle);
    EXPECT_EQ(position, 0u);

    // Not paused, not stopped, still looping.
    EXPECT_TRUE(RunFramesUntilWrapped(current, 2));
    EXPECT_TRUE(Playing(current));
}

TEST_F(SoundSystemTest, FifteenHundredChannelsPlayAtOnceAndNoMore)
{
    ASSERT_NO_FATAL_FAILURE(Start(1500));
    // At a level of 10, even 1500 voices at full volume add up to 15000, which fits in 16 bits.
    const Sound sound = MakeSound("many.wav", kTwentyMs, kEngineMode, 10);
    std::vector<Channel> channels;
    for (int i = 0; i < 1500; ++i)
    {
        Channel channel;
        ASSERT_EQ(mSystem->PlaySound(sound, false, &channel), kOk) << i;
        ASSERT_TRUE(channel) << i;
        channel.SetVolume(0.01f);
        channels.push_back(channel);
    }
    Channel extra;
    // The table is full of looping channels. The call fails, and the counts below show that none
    // of them was cut off to make room.
    EXPECT_EQ(mSystem->PlaySound(sound, false, &extra), kErrChannelsExhausted);
    EXPECT_TRUE(extra.IsNull());

    RunFramesFor(50);
    int count = 0;
    ASSERT_EQ(mSystem->GetChannelsPlaying(&count), kOk);
    EXPECT_EQ(count, 1500);
    for (const Channel& channel : channels)
    {
        ASSERT_TRUE(Playing(channel));
    }

    // Stopping one channel makes its slot available to the very next PlaySound, with no Update
    // between.
    ASSERT_EQ(channels.front().Stop(), kOk);
    EXPECT_EQ(mSystem->PlaySound(sound, false, &extra), kOk);
    EXPECT_TRUE(extra);
}

TEST_F(SoundSystemTest, NullChannelCallsFailHarmlessly)
{
    // No system is created in this test: a default channel must answer without one.
    const Channel channel;
    EXPECT_TRUE(channel.IsNull());
    EXPECT_FALSE(channel);
    bool playing = true;
    EXPECT_EQ(channel.IsPlaying(&playing), kErrInvalidHandle);
    EXPECT_FALSE(playing);
    // The null pointer is reported before the null channel.
    EXPECT_EQ(channel.IsPlaying(nullptr), kErrInvalidParam);
    EXPECT_EQ(channel.SetPaused(true), kErrInvalidHandle);
    EXPECT_EQ(channel.SetLoopCount(-1), kErrInvalidHandle);
    EXPECT_EQ(channel.SetVolume(1.0f), kErrInvalidHandle);
    EXPECT_EQ(channel.Stop(), kErrInvalidHandle);
    unsigned frames = 5;
    EXPECT_EQ(Sound().GetLength(&frames), kErrInvalidHandle);
    EXPECT_EQ(frames, 0u);
}

// --- System life ------------------------------------------------------------

TEST_F(SoundSystemTest, ChannelCallsAfterReleaseFailHarmlessly)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    const Sound sound = MakeSound("loop.wav", kTwentyMs, kEngineMode);
    const Channel channel = Play(sound);
    mSystem->Update();
    // The channel object outlives its system. The calls below must find that out without reaching
    // into the released one.
    ASSERT_NO_FATAL_FAILURE(Release());

    bool playing = true;
    EXPECT_EQ(channel.IsPlaying(&playing), kErrInvalidHandle);
    EXPECT_FALSE(playing);
    EXPECT_EQ(channel.SetPaused(true), kErrInvalidHandle);
    EXPECT_EQ(channel.SetLoopCount(0), kErrInvalidHandle);
    EXPECT_EQ(channel.SetVolume(0.5f), kErrInvalidHandle);
    EXPECT_EQ(channel.Stop(), kErrInvalidHandle);
}

TEST_F(SoundSystemTest, InitRefusesBadChannelCountsAndASecondInit)
{
    ASSERT_EQ(CreateSystem(&mSystem), kOk);
    // Zero, a negative count, one past the limit and a huge one. A refused Init leaves the system
    // unused, so the Init(4) that follows can still succeed.
    for (const int count : {0, -1, System::kMaxChannels + 1, 1 << 30})
    {
        EXPECT_EQ(mSystem->Init(count), kErrInvalidParam) << count;
    }
    ASSERT_EQ(mSystem->Init(4), kOk);
    EXPECT_EQ(mSystem->Init(4), kErrAlreadyInitialized);
    EXPECT_EQ(CreateSystem(nullptr), kErrInvalidParam);
}

TEST_F(SoundSystemTest, OnlyOneSystemHoldsTheDeviceAtATime)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    // A second system object may exist. The clash over the device appears only at its Init.
    System* second = nullptr;
    ASSERT_EQ(CreateSystem(&second), kOk);
    EXPECT_EQ(second->Init(4), kErrAlreadyInitialized);
    // A system whose Init was refused still has to be released by its owner.
    EXPECT_EQ(second->Release(), kOk);

    ASSERT_NO_FATAL_FAILURE(Release());
    // With the first system gone the device is free, and a new system can take it.
    ASSERT_EQ(CreateSystem(&second), kOk);
    EXPECT_EQ(second->Init(4), kOk);
    EXPECT_EQ(second->Release(), kOk);
}

TEST_F(SoundSystemTest, WithoutAnAudioDeviceInitFailsAndLeavesNothingOpen)
{
    {
        // Covers the fixture's "dummy" until the closing brace, which brings it back for the Start
        // below.
        const ScopedEnv noDevice("SDL_AUDIODRIVER", "halvenor-no-such-driver");
        ASSERT_EQ(CreateSystem(&mSystem), kOk);
        EXPECT_EQ(mSystem->Init(1500), kErrOutput);
        // SDL_WasInit gives 0 when the audio subsystem is not running, so the failed Init shut
        // down what it had started.
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        Sound sound;
        EXPECT_EQ(mSystem->CreateSound("Data/Sounds/x.ogg", kEngineMode, &sound),
                  kErrNotInitialized);
        // Null sound and null channel pointer, but still the missing Init is reported, as in
        // SoundCallsBeforeInitFail.
        EXPECT_EQ(mSystem->PlaySound(sound, false, nullptr), kErrNotInitialized);
        ASSERT_NO_FATAL_FAILURE(Release());
    }
    // The failed attempt left nothing behind that keeps a later one from working.
    ASSERT_NO_FATAL_FAILURE(Start());
    const Channel channel = Play(MakeSound("after.wav", kTwentyMs, kModeDefault));
    EXPECT_TRUE(RunFramesUntil([&] { return !Playing(channel); }));
}

TEST_F(SoundSystemTest, ReleaseAfterSdlQuitIsHarmless)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    const Channel channel = Play(MakeSound("loop.wav", kTwentyMs, kEngineMode));
    RunFramesFor(30);
    // Shuts SDL's audio down under a system that is still open and mixing, so Release finds the
    // device already gone.
    SDL_Quit();
    ASSERT_NO_FATAL_FAILURE(Release());
    EXPECT_FALSE(Playing(channel));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

    // SDL_mixer was reset too: a new system gets a device that mixes.
    ASSERT_NO_FATAL_FAILURE(Start());
    const Channel next = Play(MakeSound("next.wav", kTwentyMs, kModeDefault));
    EXPECT_TRUE(RunFramesUntil([&] { return !Playing(next); }));
}

TEST_F(SoundSystemTest, ReleaseFromAStaticDestructorAtExit)
{
    // In this style the child process runs the test program again from its start instead of going
    // on from a fork, which matters with code that starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit destroys static objects but not the fixture, so TearDown does not run in the
    // child. The block therefore removes the directory itself and hands the system over to a
    // static holder, whose destructor releases it.
    EXPECT_EXIT(
        {
            Start();
            struct ReleaseAtExit
            {
                System* system = nullptr;
                ~ReleaseAtExit()
                {
                    // The text is printed only when Release succeeded. The parent looks for it,
                    // because an exit code of 0 alone would not show that the destructor got that
                    // far.
                    if (system != nullptr && system->Release() == kOk)
                    {
                        std::fputs("released at exit\n", stderr);
                    }
                }
            };
            Play(MakeSound("loop.wav", kTwentyMs, kEngineMode));
            RunFramesFor(30); // the mixing thread is busy with it at exit
            fs::remove_all(mDir);
            static ReleaseAtExit holder;
            holder.system = mSystem;
            mSystem = nullptr;
            std::exit(0);
        },
        testing::ExitedWithCode(0), "released at exit");
}

// --- What reaches the device ------------------------------------------------

TEST_F(SoundSystemTest, DiskDriverRecordsTheSoundOnceAtItsVolume)
{
    const fs::path output = mDir / "mixed.raw";
    // Both variables are set before Start, since SDL reads them when the device is opened. The
    // disk driver then writes the mixed samples to the file as raw data.
    const ScopedEnv disk("SDL_AUDIODRIVER", "disk");
    const ScopedEnv file("SDL_DISKAUDIOFILE", output.string());
    ASSERT_NO_FATAL_FAILURE(Start());
    // 2205 frames are two buffers of 1024 and 157 more, so the sound ends inside a buffer and the
    // silence after it is checked too.
    const Channel channel = Play(MakeSound("tone.wav", 2205, kModeDefault, 1000));
    // Set before the first Update, so no frame goes out at full volume.
    ASSERT_EQ(channel.SetVolume(0.5f), kOk);
    ASSERT_TRUE(RunFramesUntil([&] { return !Playing(channel); }));
    RunFramesFor(30); // the device's own buffer reaches the file
    // The device is given up before the file is measured, so the size and content read below are
    // final.
    ASSERT_NO_FATAL_FAILURE(Release());

    std::string bytes(fs::file_size(output), '\0');
    std::ifstream(output, std::ios::binary)
        .read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A frame is two channels of two bytes, so the file must hold whole frames.
    ASSERT_EQ(bytes.size() % 4, 0u);
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        // Read as unsigned, or a byte from 0x80 up would be negative where char is signed and
        // spoil the high half. 500 is 0x01F4, stored as F4 01, and F4 is such a byte.
        const auto low = static_cast<unsigned char>(bytes[2 * i]);
        const auto high = static_cast<unsigned char>(bytes[2 * i + 1]);
        samples[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
    }
    // One unbroken run of 2205 frames at half the file's level, silence around it.
    std::size_t first = 0;
    // The device may have run for a while before the channel started, so the number of silent
    // samples at the front is not fixed.
    while (first < samples.size() && samples[first] == 0)
    {
        ++first;
    }
    // Also catches a file of pure silence, where `first` reaches the end and no room is left for
    // the run.
    ASSERT_LE(first + 2205 * 2, samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        const bool inRun = i >= first && i < first + 2205 * 2;
        // 1000 at volume 0.5 is 500. A gap, a second pass or a frame at another level would each
        // break the match.
        ASSERT_EQ(samples[i], inRun ? 500 : 0) << "sample " << i;
    }
}
} // namespace
} // namespace soundlib
