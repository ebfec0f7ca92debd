// The voice table and its mixing, driven directly: what each channel call does
// to the samples that reach the device, without a device or a thread.
#include "soundlib/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace soundlib
{
namespace
{
// A clip whose frame f holds f + 1 on both sides, so the output shows which
// frame of the clip was mixed where (0 is silence).
Clip RampClip(std::size_t frames)
{
    Clip clip;
    for (std::size_t f = 0; f < frames; ++f)
    {
        for (std::size_t c = 0; c < kOutputChannels; ++c)
        {
            // The value must fit 16 bits, so a clip of up to 32767 frames keeps its frames
            // distinct and above zero.
            clip.samples.push_back(static_cast<std::int16_t>(f + 1));
        }
    }
    return clip;
}

// Each frame is alike, so the output shows only volume and summing, not the place in the clip.
Clip ConstantClip(std::size_t frames, std::int16_t value)
{
    Clip clip;
    clip.samples.assign(frames * kOutputChannels, value);
    return clip;
}

// The left samples of `frames` mixed frames.
std::vector<int> MixLeft(Mixer& mixer, std::size_t frames)
{
    // Filled with a value that is neither silence nor expected by a test, so a frame that Mix
    // leaves unwritten shows up as wrong.
    std::vector<std::int16_t> out(frames * kOutputChannels, 12345);
    mixer.Mix(out.data(), frames);
    std::vector<int> left;
    for (std::size_t f = 0; f < frames; ++f)
    {
        // Both sides must agree, which is why returning the left one alone loses nothing.
        EXPECT_EQ(out[f * kOutputChannels], out[f * kOutputChannels + 1]) << "frame " << f;
        left.push_back(out[f * kOutputChannels]);
    }
    return left;
}

// Ramp values first..first+count-1, the way RampClip appears when played from `first - 1`.
std::vector<int> Ramp(int first, int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
    {
        values.push_back(first + i);
    }
    return values;
}

// The first list is taken by value and extended, so the caller's own list stays as it was.
std::vector<int> Concat(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

bool Playing(const Mixer& mixer, VoiceId id)
{
    // Starts as true, so a false result proves that IsPlaying wrote it, also when the call is
    // refused.
    bool playing = true;
    mixer.IsPlaying(id, &playing);
    return playing;
}

// StartPending makes the voice audible. A test that needs the waiting state calls Start alone.
VoiceId StartNow(Mixer& mixer, const Clip& clip, int loops = 0, bool paused = false)
{
    const VoiceId id = mixer.Start(&clip, paused, loops);
    mixer.StartPending();
    return id;
}
} // namespace

TEST(MixerTest, StartedVoiceIsSilentButPlayingUntilStartPending)
{
    Mixer mixer(4);
    const Clip clip = RampClip(8);
    const VoiceId id = mixer.Start(&clip, false, 0);
    // Generation 0 is what Start returns when it has no slot, so any other value means a real
    // voice.
    ASSERT_NE(id.generation, 0u);
    EXPECT_TRUE(Playing(mixer, id));
    EXPECT_EQ(MixLeft(mixer, 4), std::vector<int>(4, 0));
    mixer.StartPending();
    // The clip begins at frame 1: the four silent frames before StartPending used up none of it.
    EXPECT_EQ(MixLeft(mixer, 4), Ramp(1, 4));
}

TEST(MixerTest, OneShotPlaysOnceThenEndsAndItsHandleIsDead)
{
    Mixer mixer(4);
    const Clip clip = RampClip(100);
    const VoiceId id = StartNow(mixer, clip);
    // 100 frames of clip and 156 of silence make up the 256 requested.
    EXPECT_EQ(MixLeft(mixer, 256), Concat(Ramp(1, 100), std::vector<int>(156, 0)));
    EXPECT_FALSE(Playing(mixer, id));
    EXPECT_EQ(mixer.CountPlaying(), 0);
    EXPECT_EQ(mixer.SetPaused(id, true), kErrInvalidHandle);
    EXPECT_EQ(mixer.SetLoopCount(id, -1), kErrInvalidHandle);
    EXPECT_EQ(mixer.SetVolume(id, 0.5f), kErrInvalidHandle);
    EXPECT_EQ(mixer.Stop(id), kErrInvalidHandle);
    unsigned position = 99;
    EXPECT_EQ(mixer.GetPosition(id, &position), kErrInvalidHandle);
}

TEST(MixerTest, OneShotEndingOnTheLastFrameOfABlockEndsThere)
{
    Mixer mixer(1);
    const Clip clip = RampClip(64);
    const VoiceId id = StartNow(mixer, clip);
    // The clip and the request are both 64 frames. The voice must be over when this Mix returns,
    // without another Mix to notice it.
    EXPECT_EQ(MixLeft(mixer, 64), Ramp(1, 64));
    EXPECT_FALSE(Playing(mixer, id));
}

TEST(MixerTest, LoopForeverWrapsAcrossBlocks)
{
    Mixer mixer(1);
    const Clip clip = RampClip(300);
    const VoiceId id = StartNow(mixer, clip, -1);
    // More than two blocks and more than three passes in one request.
    const std::vector<int> left = MixLeft(mixer, 1000);
    for (std::size_t f = 0; f < left.size(); ++f)
    {
        // Frame 299 holds 300 and frame 300 holds 1 again, with no gap or repeated frame at the
        // seam.
        ASSERT_EQ(left[f], static_cast<int>(f % 300) + 1) << "frame " << f;
    }
    unsigned position = 0;
    ASSERT_EQ(mixer.GetPosition(id, &position), kOk);
    // 1000 frames are three passes of 300 and 100 more.
    EXPECT_EQ(position, 100u);
    EXPECT_TRUE(Playing(mixer, id));
}

TEST(MixerTest, LoopCountChangedWhilePlaying)
{
    const Clip clip = RampClip(10);
    {
        SCOPED_TRACE("0 on a looping voice: ends at the end of the current pass");
        Mixer mixer(1);
        const VoiceId id = StartNow(mixer, clip, -1);
        // One pass of 10 and 4 frames of the next, so the loop count changes in the middle of a
        // pass.
        EXPECT_EQ(MixLeft(mixer, 14), Concat(Ramp(1, 10), Ramp(1, 4)));
        ASSERT_EQ(mixer.SetLoopCount(id, 0), kOk);
        // The pass goes on from frame 5 to 10, six frames, and the other four are silent.
        EXPECT_EQ(MixLeft(mixer, 10), Concat(Ramp(5, 6), std::vector<int>(4, 0)));
        EXPECT_FALSE(Playing(mixer, id));
    }
    {
        SCOPED_TRACE("2: the current pass and two more");
        Mixer mixer(1);
        const VoiceId id = StartNow(mixer, clip, -1);
        EXPECT_EQ(MixLeft(mixer, 3), Ramp(1, 3));
        ASSERT_EQ(mixer.SetLoopCount(id, 2), kOk);
        // 7 frames finish the current pass and two passes add 20, so the last 3 of the 30 are
        // silent.
        EXPECT_EQ(MixLeft(mixer, 30), Concat(Concat(Ramp(4, 7), Concat(Ramp(1, 10), Ramp(1, 10))),
                                             std::vector<int>(3, 0)));
        EXPECT_FALSE(Playing(mixer, id));
    }
    {
        SCOPED_TRACE("-1 on a one-shot: keeps looping");
        Mixer mixer(1);
        const VoiceId id = StartNow(mixer, clip, 0);
        EXPECT_EQ(MixLeft(mixer, 5), Ramp(1, 5));
        ASSERT_EQ(mixer.SetLoopCount(id, -1), kOk);
        // 5 frames finish the first pass, then two full passes follow: 25 in all, ending on a pass
        // boundary with the voice still alive.
        EXPECT_EQ(MixLeft(mixer, 25), Concat(Concat(Ramp(6, 5), Ramp(1, 10)), Ramp(1, 10)));
        EXPECT_TRUE(Playing(mixer, id));
    }
}

TEST(MixerTest, LoopCountBelowMinusOneIsRefused)
{
    Mixer mixer(1);
    const Clip clip = RampClip(10);
    const VoiceId id = StartNow(mixer, clip, -1);
    EXPECT_EQ(mixer.SetLoopCount(id, -2), kErrInvalidParam);
    // 25 frames run past two ends of the clip, so a voice still playing shows that the refused
    // call left -1 in place.
    MixLeft(mixer, 25);
    EXPECT_TRUE(Playing(mixer, id));
}

TEST(MixerTest, PausedVoiceKeepsItsPlaceAndCountsAsPlaying)
{
    Mixer mixer(1);
    const Clip clip = RampClip(20);
    const VoiceId id = StartNow(mixer, clip, 0, true);
    // StartNow has already called StartPending, so this silence comes from the pause and not from
    // waiting.
    EXPECT_EQ(MixLeft(mixer, 50), std::vector<int>(50, 0));
    EXPECT_TRUE(Playing(mixer, id));
    ASSERT_EQ(mixer.SetPaused(id, false), kOk);
    EXPECT_EQ(MixLeft(mixer, 5), Ramp(1, 5));
    ASSERT_EQ(mixer.SetPaused(id, true), kOk);
    EXPECT_EQ(MixLeft(mixer, 600), std::vector<int>(600, 0));
    unsigned position = 0;
    ASSERT_EQ(mixer.GetPosition(id, &position), kOk);
    // The 600 paused frames did not move the position on from the 5 already heard.
    EXPECT_EQ(position, 5u);
    EXPECT_EQ(mixer.CountPlaying(), 1);
    ASSERT_EQ(mixer.SetPaused(id, false), kOk);
    // Frames 6 to 20 are the 15 that remain, followed by 5 of silence.
    EXPECT_EQ(MixLeft(mixer, 20), Concat(Ramp(6, 15), std::vector<int>(5, 0)));
    EXPECT_FALSE(Playing(mixer, id));
}

TEST(MixerTest, VolumeScalesTheSamplesAndIsClamped)
{
    struct Case
    {
        float volume;
        int expected;
    };
    // Volume is held to the range 0 to 1: 2 and infinity sound like 1, and -1 like 0.
    const Case cases[] = {
        {1.0f, 1000},
        {0.5f, 500},
        {0.25f, 250},
        {0.0f, 0},
        {2.0f, 1000},
        {-1.0f, 0},
        {std::numeric_limits<float>::infinity(), 1000},
    };
    const Clip clip = ConstantClip(64, 1000);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.volume);
        Mixer mixer(1);
        const VoiceId id = StartNow(mixer, clip, -1);
        ASSERT_EQ(mixer.SetVolume(id, c.volume), kOk);
        EXPECT_EQ(MixLeft(mixer, 8), std::vector<int>(8, c.expected));
    }
}

TEST(MixerTest, NanVolumeIsRefusedAndTheOldVolumeStays)
{
    Mixer mixer(1);
    const Clip clip = ConstantClip(64, 1000);
    const VoiceId id = StartNow(mixer, clip, -1);
    ASSERT_EQ(mixer.SetVolume(id, 0.5f), kOk);
    // NaN compares false with both bounds, so clamping cannot be counted on to catch it and it
    // needs a refusal of its own.
    EXPECT_EQ(mixer.SetVolume(id, std::nanf("")), kErrInvalidParam);
    EXPECT_EQ(MixLeft(mixer, 4), std::vector<int>(4, 500));
}

TEST(MixerTest, SilentVoiceStillAdvancesAndEnds)
{
    Mixer mixer(1);
    const Clip clip = ConstantClip(30, 1000);
    const VoiceId id = StartNow(mixer, clip);
    ASSERT_EQ(mixer.SetVolume(id, 0.0f), kOk);
    // 40 frames cover the whole 30-frame clip. Skipping a voice at volume 0 without advancing it
    // would leave it in its slot.
    EXPECT_EQ(MixLeft(mixer, 40), std::vector<int>(40, 0));
    EXPECT_FALSE(Playing(mixer, id));
}

TEST(MixerTest, VoicesAddUpAndSaturate)
{
    const Clip loud = ConstantClip(16, 30000);
    const Clip quiet = ConstantClip(16, 1000);
    const Clip negative = ConstantClip(16, -30000);
    {
        Mixer mixer(3);
        StartNow(mixer, quiet);
        StartNow(mixer, quiet);
        EXPECT_EQ(MixLeft(mixer, 4), std::vector<int>(4, 2000));
    }
    {
        Mixer mixer(3);
        StartNow(mixer, loud);
        StartNow(mixer, loud);
        // The sum is 60000. Wrapped to 16 bits it would be -5536, a loud click, so it is held at
        // the top of the range.
        EXPECT_EQ(MixLeft(mixer, 4), std::vector<int>(4, 32767));
    }
    {
        Mixer mixer(3);
        StartNow(mixer, negative);
        StartNow(mixer, negative);
        // The lower limit is -32768, one further from zero than the upper.
        EXPECT_EQ(MixLeft(mixer, 4), std::vector<int>(4, -32768));
    }
}

TEST(MixerTest, StopEndsTheVoiceAtOnce)
{
    Mixer mixer(2);
    const Clip clip = RampClip(100);
    const VoiceId id = StartNow(mixer, clip, -1);
    MixLeft(mixer, 10);
    ASSERT_EQ(mixer.Stop(id), kOk);
    // No Mix runs between Stop and this check: the handle is dead as soon as Stop returns.
    EXPECT_FALSE(Playing(mixer, id));
    EXPECT_EQ(mixer.Stop(id), kErrInvalidHandle);
    EXPECT_EQ(MixLeft(mixer, 10), std::vector<int>(10, 0));
    EXPECT_EQ(mixer.CountPlaying(), 0);
}

TEST(MixerTest, CallsOnAnEndedVoiceLeaveTheNewerVoiceOnItsSlotAlone)
{
    Mixer mixer(1);
    const Clip first = RampClip(5);
    const Clip second = ConstantClip(10, 1000);
    const VoiceId old = StartNow(mixer, first);
    // 8 frames outlast the 5-frame clip, which frees the table's only slot.
    MixLeft(mixer, 8);
    ASSERT_FALSE(Playing(mixer, old));

    const VoiceId id = StartNow(mixer, second, 0);
    // Same slot, new generation: the old handle can be told from the new one by its generation
    // alone, and without the shared slot the refusals below would prove little.
    ASSERT_EQ(id.index, old.index);
    ASSERT_NE(id.generation, old.generation);
    EXPECT_FALSE(Playing(mixer, old));
    EXPECT_EQ(mixer.SetVolume(old, 0.0f), kErrInvalidHandle);
    EXPECT_EQ(mixer.SetPaused(old, true), kErrInvalidHandle);
    EXPECT_EQ(mixer.SetLoopCount(old, -1), kErrInvalidHandle);
    EXPECT_EQ(mixer.Stop(old), kErrInvalidHandle);

    // Full volume, not paused, and it ends after one pass.
    EXPECT_EQ(MixLeft(mixer, 12), Concat(std::vector<int>(10, 1000), std::vector<int>(2, 0)));
    // Had the old handle's loop count of -1 reached this voice, it would still be playing.
    EXPECT_FALSE(Playing(mixer, id));
}

TEST(MixerTest, FullTableRefusesAndStealsNothing)
{
    Mixer mixer(2);
    const Clip clip = RampClip(10);
    const VoiceId a = StartNow(mixer, clip, -1);
    const VoiceId b = StartNow(mixer, clip, -1);
    const VoiceId none = mixer.Start(&clip, false, 0);
    EXPECT_EQ(none.generation, 0u);
    EXPECT_TRUE(Playing(mixer, a));
    EXPECT_TRUE(Playing(mixer, b));
    EXPECT_EQ(mixer.CountPlaying(), 2);
    // Stop frees the slot at once, so the next Start succeeds with no Mix in between.
    ASSERT_EQ(mixer.Stop(a), kOk);
    EXPECT_NE(mixer.Start(&clip, false, 0).generation, 0u);
}

TEST(MixerTest, IdsThatNameNoVoiceAreRefused)
{
    Mixer mixer(2);
    const Clip clip = RampClip(10);
    StartNow(mixer, clip, -1);
    // In turn: a default id, generation 0 on a valid slot, an index just past the two slots, one
    // far past them, and a valid slot with a generation not handed out.
    const VoiceId ids[] = {VoiceId{}, VoiceId{0, 0}, VoiceId{2, 1}, VoiceId{1000000, 1},
                           VoiceId{0, 7}};
    for (const VoiceId id : ids)
    {
        SCOPED_TRACE(testing::Message() << id.index << "/" << id.generation);
        bool playing = true;
        EXPECT_EQ(mixer.IsPlaying(id, &playing), kErrInvalidHandle);
        EXPECT_FALSE(playing);
        EXPECT_EQ(mixer.Stop(id), kErrInvalidHandle);
        EXPECT_EQ(mixer.SetVolume(id, 0.0f), kErrInvalidHandle);
    }
    // The looping voice started above is untouched by the refused calls.
    EXPECT_EQ(mixer.CountPlaying(), 1);
}

TEST(MixerTest, EmptyClipEndsAtOnceEvenWhenLooping)
{
    Mixer mixer(1);
    const Clip empty;
    // Looping over zero frames makes no progress, so a mixer that wrapped until the block was full
    // would never return.
    const VoiceId id = StartNow(mixer, empty, -1);
    EXPECT_EQ(MixLeft(mixer, 8), std::vector<int>(8, 0));
    EXPECT_FALSE(Playing(mixer, id));
}
} // namespace soundlib
