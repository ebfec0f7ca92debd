// The audio manager against the fake sound backend: which emitters start,
// at what volume, and which channels they pause, mute and resume.
#include "audio/AudioCmpManager.h"

#include "audio/ChannelPool.h"
#include "audio/SoundEmitter.h"
#include "audio/SoundListener.h"
#include "core/GlobalFlags.h"
#include "core/TransformComp.h"
#include "resourcemanager/SoundRecord.h"
#include "support/FakeSoundBackend.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{
using Call = FakeSoundBackend::Call;

// The level halfway through a fade: distance 5 in a fade from 0 to 10, or 7 in one from 4 to 10,
// gives cos(0.5 x pi/2), about 0.7071.
const float kCosQuarterPi = std::cos(3.1415927f / 4.0f);

// The pauses (not the resumes) asked of `channel`.
int PausesOf(const FakeSoundBackend& backend, SoundChannel channel)
{
    // Counts recorded requests rather than the present state, so a pause that was undone later
    // still shows.
    int pauses = 0;
    for (const FakeSoundBackend::CallRecord& call : backend.mCalls)
        if (call.call == Call::SetPaused && call.channel == channel.Id() && call.value != 0.0)
            ++pauses;
    return pauses;
}

void PlaceAt(ZGameObject* object, Vec2 at)
{
    object->mTransform->mLocal.positionX = at.x;
    object->mTransform->mLocal.positionY = at.y;
    // Recomputed at once, because Frame makes just the two audio calls and a test does not run
    // UpdateAllTransforms in between.
    object->UpdateWorldTransform();
}

class AudioCmpManagerTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        // The room has to come after WorldFixture::SetUp, which destroys all objects.
        BuildChannelPool();
        RestoreLevels();
        mRoom = NewSpace("Room");
    }
    void TearDown() override
    {
        WorldFixture::TearDown();
        RestoreLevels();
    }
    // These globals are changed by tests, so they are set at both ends; TearDown runs even when an
    // ASSERT ends a test early. Level 50 makes an emitter of Volume 1 come out at 0.5.
    static void RestoreLevels()
    {
        gPaused = false;
        gMusicVolume = 50.0f;
        gEffectsVolume = 50.0f;
    }

    // An emitter of mRecord's sound on a new object of `space` (mRoom when
    // null), playing, at the music level.
    SoundEmitter* AddEmitter(Vec2 at, float volume, ZGameObject* space = nullptr)
    {
        ZGameObject* object = ChildOf(space != nullptr ? space : mRoom, "Emitter");
        PlaceAt(object, at);
        auto made = std::make_unique<SoundEmitter>();
        made->mVolume = volume;
        made->mPlay = true;
        auto* emitter = static_cast<SoundEmitter*>(object->AddComponent(std::move(made)));
        // Written after AddComponent, so it replaces whatever adding the component left at this
        // index. A test that wants an emitter without a sound clears the entry again afterwards.
        gSoundTable[static_cast<std::size_t>(emitter->mIndex)] = &mRecord;
        return emitter;
    }

    // The outer range comes first, then the inner one. Most tests that are not about distance pass
    // 0 for both, which turns the fade off and leaves the position without effect.
    SoundListener* AddListener(Vec2 at, float maxRange, float minRange,
                               ZGameObject* space = nullptr)
    {
        ZGameObject* object = ChildOf(space != nullptr ? space : mRoom, "Listener");
        PlaceAt(object, at);
        auto made = std::make_unique<SoundListener>();
        made->mMaxRange = maxRange;
        made->mMinRange = minRange;
        return static_cast<SoundListener*>(object->AddComponent(std::move(made)));
    }

    // One frame of play mode's audio work.
    static void Frame()
    {
        AudioCmpManager::GetInstance()->Update();
        UpdateAudio();
    }

    // The slot the emitter's sound was started on; null when never started.
    static ChannelSlot* SlotOf(const SoundEmitter& emitter)
    {
        return gChannelTable[static_cast<std::size_t>(emitter.mIndex)];
    }
    // What the emitter's channel was last told; fails the test when the
    // emitter never got a channel.
    const FakeSoundBackend::ChannelState& ChannelOf(const SoundEmitter& emitter) const
    {
        const ChannelSlot* slot = SlotOf(emitter);
        // EXPECT and not ASSERT, as a fatal assertion needs a function returning void. A missing
        // slot fails the test, but a slot whose channel is null quietly gives the default state.
        EXPECT_NE(slot, nullptr);
        // Static, because the function returns a reference that must outlive the call.
        static const FakeSoundBackend::ChannelState kNone{};
        return slot == nullptr || !slot->mChannel ? kNone : mBackend.State(slot->mChannel);
    }

    // As a fixture member it exists before SetUp and until after TearDown, so it is still there
    // when the emitters are destroyed.
    FakeSoundBackend mBackend;
    SoundRecord mRecord{{}, "Data/Music/Test.ogg"};
    ZGameObject* mRoom = nullptr;
};

// ---- distance fade ---------------------------------------------------------

struct FadeCase
{
    // Beyond this distance nothing is heard, unless the inner range reaches further; 0 means no
    // fade at any distance.
    float maxRange;
    // Full level up to and including this distance; the fade runs from here to maxRange.
    float minRange;
    float distance;
    float fraction; // of the full level g x Volume / 100; < 0: never started
};

// Each row runs as a test of its own with a fresh fixture, so no channel is carried from one row
// to the next.
class FadeTable : public AudioCmpManagerTest, public testing::WithParamInterface<FadeCase>
{
};

TEST_P(FadeTable, VolumeFollowsTheDistanceToTheListener)
{
    const FadeCase c = GetParam();
    AddListener({0.0f, 0.0f}, c.maxRange, c.minRange);
    // A 3-4-5 direction: both coordinates count, and 5 and 10 come out exact.
    SoundEmitter* emitter = AddEmitter({0.6f * c.distance, -0.8f * c.distance}, 1.0f);

    Frame();
    // The second frame shows that a playing sound is not started twice, and that one out of range
    // still gets no start.
    Frame();

    if (c.fraction < 0.0f)
    {
        // An emitter that begins out of range gets no slot at all. One exactly at the outer range
        // does start, at volume 0, which is why the table marks "never started" with a negative
        // fraction and not with 0.
        EXPECT_EQ(SlotOf(*emitter), nullptr);
        EXPECT_EQ(mBackend.Count(Call::Play), 0);
        return;
    }
    const float expected = 0.5f * c.fraction; // level 50 x Volume 1 / 100
    EXPECT_EQ(mBackend.Count(Call::Play), 1);
    // Stops here on a null slot, which the lines below dereference.
    ASSERT_NE(SlotOf(*emitter), nullptr);
    EXPECT_NEAR(ChannelOf(*emitter).volume, expected, 1e-5f);
    // The slot keeps its own copy of the volume, which must agree with what the backend was told.
    EXPECT_NEAR(SlotOf(*emitter)->mVolume, expected, 1e-5f);
    EXPECT_FALSE(ChannelOf(*emitter).paused);
}

INSTANTIATE_TEST_SUITE_P(
    AudioCmpManager, FadeTable,
    testing::Values(FadeCase{0.0f, 0.0f, 500.0f, 1.0f}, // MaxRange 0: no fade at all
                    FadeCase{0.0f, 4.0f, 9.0f, 1.0f}, FadeCase{10.0f, 0.0f, 5.0f, kCosQuarterPi},
                    FadeCase{10.0f, 0.0f, 10.0f, 0.0f}, // cos(pi/2) clamped to 0
                    FadeCase{10.0f, 0.0f, 11.0f, -1.0f}, FadeCase{10.0f, 4.0f, 2.0f, 1.0f},
                    FadeCase{10.0f, 4.0f, 4.0f, 1.0f}, FadeCase{10.0f, 4.0f, 7.0f, kCosQuarterPi},
                    FadeCase{10.0f, 4.0f, 12.0f, -1.0f},
                    // Inner beyond outer: full inside, silent outside, never a division by 0.
                    FadeCase{4.0f, 6.0f, 5.0f, 1.0f}, FadeCase{4.0f, 4.0f, 5.0f, -1.0f}));

TEST_F(AudioCmpManagerTest, AGlobalEmitterIsAtFullLevelAtAnyDistance)
{
    AddListener({0.0f, 0.0f}, 10.0f, 0.0f);
    SoundEmitter* emitter = AddEmitter({0.0f, 300.0f}, 1.0f);
    // At 300 with a range of 10 the emitter would otherwise never start.
    emitter->mGlobal = true;
    Frame();
    EXPECT_FLOAT_EQ(ChannelOf(*emitter).volume, 0.5f);
}

TEST_F(AudioCmpManagerTest, LeavingTheRangeMutesWithoutPausingAndComingBackRestores)
{
    AddListener({0.0f, 0.0f}, 10.0f, 0.0f);
    SoundEmitter* emitter = AddEmitter({5.0f, 0.0f}, 1.0f);
    Frame();
    // Makes sure the sound was audible first, or the zero below would prove nothing.
    ASSERT_GT(ChannelOf(*emitter).volume, 0.0f);

    // Just past the outer range of 10. The channel is already playing, so it is kept and muted
    // instead of being given up.
    PlaceAt(emitter->mOwner, {11.0f, 0.0f});
    Frame();
    EXPECT_EQ(ChannelOf(*emitter).volume, 0.0f);
    EXPECT_EQ(SlotOf(*emitter)->mVolume, 0.0f);
    EXPECT_FALSE(ChannelOf(*emitter).paused);

    PlaceAt(emitter->mOwner, {0.0f, 0.0f});
    Frame();
    EXPECT_FLOAT_EQ(ChannelOf(*emitter).volume, 0.5f);
    // Still one start after leaving and returning: the same sound went on playing unheard.
    EXPECT_EQ(mBackend.Count(Call::Play), 1);
}

// ---- volume levels -----------------------------------------------------------

TEST_F(AudioCmpManagerTest, VolumeIsTheLevelTimesTheGainAndHalvedWhilePaused)
{
    AddListener({0.0f, 0.0f}, 0.0f, 0.0f);
    SoundEmitter* music = AddEmitter({1.0f, 0.0f}, 1.0f);
    SoundEmitter* effect = AddEmitter({2.0f, 0.0f}, 0.5f);
    // Type 0 follows gEffectsVolume, while the type a new emitter has follows gMusicVolume.
    effect->mSoundType = 0;
    SoundEmitter* silent = AddEmitter({3.0f, 0.0f}, 0.0f); // Volume 0: silent even at full level

    Frame();
    EXPECT_FLOAT_EQ(ChannelOf(*music).volume, 0.5f);
    EXPECT_FLOAT_EQ(ChannelOf(*effect).volume, 0.25f);
    EXPECT_FLOAT_EQ(ChannelOf(*silent).volume, 0.0f);

    // The flag halves the volume and does not pause the channel: 50 / 100 x 1 x 0.5 = 0.25.
    gPaused = true;
    Frame();
    EXPECT_FLOAT_EQ(ChannelOf(*music).volume, 0.25f);

    gPaused = false;
    gMusicVolume = 80.0f;
    gEffectsVolume = 20.0f;
    // Both levels changed in opposite directions, so a mix-up would show: music 80 / 100 x 1 =
    // 0.8, effect 20 / 100 x 0.5 = 0.1.
    Frame();
    EXPECT_FLOAT_EQ(ChannelOf(*music).volume, 0.8f);
    EXPECT_FLOAT_EQ(ChannelOf(*effect).volume, 0.1f);

    // A gain above 1 is clamped to the channel's range.
    music->mVolume = 3.0f;
    // 0.8 x 3 would be 2.4, above the channel's top of 1.
    Frame();
    EXPECT_FLOAT_EQ(ChannelOf(*music).volume, 1.0f);
}

// ---- starting, pausing and looping ---------------------------------------------

TEST_F(AudioCmpManagerTest, PlayOffHoldsOnePausedChannelThatPlayOnResumes)
{
    AddListener({0.0f, 0.0f}, 10.0f, 0.0f);
    SoundEmitter* emitter = AddEmitter({5.0f, 0.0f}, 1.0f);
    // Switched off before the first frame, yet the sound is still started once, on a paused
    // channel, and waits there.
    emitter->mPlay = false;

    for (int frame = 0; frame < 3; ++frame)
        Frame();
    EXPECT_EQ(mBackend.Count(Call::Play), 1);
    ASSERT_NE(SlotOf(*emitter), nullptr);
    EXPECT_TRUE(ChannelOf(*emitter).paused);
    EXPECT_TRUE(SlotOf(*emitter)->mPaused);
    EXPECT_TRUE(ChannelOf(*emitter).playing); // a paused channel is kept

    // Remembered to show that switching on resumes this slot and does not take a second one.
    const ChannelSlot* held = SlotOf(*emitter);
    emitter->mPlay = true;
    Frame();
    EXPECT_EQ(SlotOf(*emitter), held);
    EXPECT_EQ(mBackend.Count(Call::Play), 1);
    EXPECT_FALSE(ChannelOf(*emitter).paused);
    // Distance 5 is halfway through the range of 10, so 0.5 x 0.7071, about 0.354.
    EXPECT_NEAR(ChannelOf(*emitter).volume, 0.5f * kCosQuarterPi, 1e-5f);
}

TEST_F(AudioCmpManagerTest, TheLoopFlagIsPassedAsLoopCount)
{
    AddListener({0.0f, 0.0f}, 0.0f, 0.0f);
    SoundEmitter* looping = AddEmitter({0.0f, 0.0f}, 1.0f);
    looping->mLoop = true;
    // Relies on a new emitter having its loop flag off.
    SoundEmitter* once = AddEmitter({0.0f, 0.0f}, 1.0f);

    Frame();
    // A loop count of -1 repeats without end, 0 plays the sound once.
    EXPECT_EQ(ChannelOf(*looping).loopCount, -1);
    EXPECT_TRUE(SlotOf(*looping)->mLoop);
    EXPECT_EQ(ChannelOf(*once).loopCount, 0);
    EXPECT_FALSE(SlotOf(*once)->mLoop);

    // The flag may change while the sound plays.
    looping->mLoop = false;
    Frame();
    EXPECT_EQ(ChannelOf(*looping).loopCount, 0);
}

TEST_F(AudioCmpManagerTest, WindowFocusPauseIsUndoneByTheNextUpdate)
{
    AddListener({0.0f, 0.0f}, 0.0f, 0.0f);
    SoundEmitter* emitter = AddEmitter({0.0f, 0.0f}, 1.0f);
    Frame();
    // The emitter still wants to play, so the next update lifts this pause. Code that wants
    // silence to last must not run the update meanwhile.
    PauseAllChannels();
    ASSERT_TRUE(ChannelOf(*emitter).paused);
    Frame();
    EXPECT_FALSE(ChannelOf(*emitter).paused);
}

// ---- who hears what --------------------------------------------------------------

TEST_F(AudioCmpManagerTest, WithoutAListenerInItsSpaceAnEmitterNeverStarts)
{
    ZGameObject* otherRoom = NewSpace("OtherRoom");
    // With both ranges 0 distance cannot be the reason for the silence; only the differing space
    // is left.
    AddListener({0.0f, 0.0f}, 0.0f, 0.0f, otherRoom);
    SoundEmitter* emitter = AddEmitter({0.0f, 0.0f}, 1.0f);
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    EXPECT_EQ(SlotOf(*emitter), nullptr);
    EXPECT_EQ(mBackend.Count(Call::Play), 0);
}

TEST_F(AudioCmpManagerTest, WithTwoListenersTheLaterOnesVolumeStands)
{
    AddListener({0.0f, 0.0f}, 0.0f, 0.0f);  // full level
    AddListener({0.0f, 0.0f}, 10.0f, 0.0f); // faded at 5
    SoundEmitter* emitter = AddEmitter({5.0f, 0.0f}, 1.0f);
    Frame();
    EXPECT_NEAR(ChannelOf(*emitter).volume, 0.5f * kCosQuarterPi, 1e-5f);
    // Each listener sets the volume in turn within the one frame, first 0.5 and then about 0.354.
    // The last call stands, not the loudest or the sum.
    EXPECT_EQ(mBackend.Count(Call::SetVolume, SlotOf(*emitter)->mChannel), 2);
}

TEST_F(AudioCmpManagerTest, ARemovedListenerOrEmitterIsNoLongerDriven)
{
    SoundListener* listener = AddListener({0.0f, 0.0f}, 0.0f, 0.0f);
    SoundEmitter* emitter = AddEmitter({0.0f, 0.0f}, 1.0f);
    Frame();
    // Copied now, since the emitter is destroyed below while its channel is still looked up in the
    // backend.
    const SoundChannel channel = SlotOf(*emitter)->mChannel;
    const int volumes = mBackend.Count(Call::SetVolume, channel);

    listener->Shutdown();
    Frame();
    // With no listener left in the room, the update sends the channel no further volume.
    EXPECT_EQ(mBackend.Count(Call::SetVolume, channel), volumes);

    // An emitter destroyed with its object leaves the lists and stops its sound.
    AddListener({0.0f, 0.0f}, 0.0f, 0.0f);
    gObjectManager.DestroyObject(emitter->mOwner);
    // Carries out the deletion before the checks, which need the emitter gone.
    gObjectManager.FlushDeletions();
    EXPECT_TRUE(AudioCmpManager::GetInstance()->EmittersOf(mRoom).empty());
    EXPECT_FALSE(mBackend.State(channel).playing);
    // Nothing is checked afterwards: with a listener present, the frame just has to get by without
    // the destroyed emitter.
    Frame();
}

// ---- nothing to play with ------------------------------------------------------------

TEST_F(AudioCmpManagerTest, WithoutASoundSystemNothingHappens)
{
    mBackend.mSystemUp = false;
    AddListener({0.0f, 0.0f}, 0.0f, 0.0f);
    SoundEmitter* playing = AddEmitter({0.0f, 0.0f}, 1.0f);
    SoundEmitter* held = AddEmitter({0.0f, 0.0f}, 1.0f);
    // With sound available, an emitter that is switched off would still take a paused channel, so
    // this path is covered too.
    held->mPlay = false;
    Frame();
    EXPECT_TRUE(mBackend.mCalls.empty());
    EXPECT_EQ(SlotOf(*playing), nullptr);
    EXPECT_EQ(SlotOf(*held), nullptr);
}

TEST_F(AudioCmpManagerTest, AnEmitterWithoutASoundNeverPlaysAndTheOthersDo)
{
    AddListener({0.0f, 0.0f}, 0.0f, 0.0f);
    SoundEmitter* missing = AddEmitter({0.0f, 0.0f}, 1.0f);
    // Takes away the record that AddEmitter entered; the emitter itself still wants to play.
    gSoundTable[static_cast<std::size_t>(missing->mIndex)] = nullptr;
    SoundEmitter* other = AddEmitter({0.0f, 0.0f}, 1.0f);
    Frame();
    Frame();
    EXPECT_EQ(SlotOf(*missing), nullptr);
    EXPECT_EQ(mBackend.Count(Call::Play), 1);
    EXPECT_FLOAT_EQ(ChannelOf(*other).volume, 0.5f);
}

TEST_F(AudioCmpManagerTest, WhenEveryLibraryChannelIsBusyTheEmitterStaysSilent)
{
    mBackend.mFailPlays = true;
    AddListener({0.0f, 0.0f}, 0.0f, 0.0f);
    SoundEmitter* emitter = AddEmitter({0.0f, 0.0f}, 1.0f);
    Frame();
    Frame();
    ASSERT_NE(SlotOf(*emitter), nullptr);
    // A failed start leaves the emitter with a slot but a null channel, so a slot alone does not
    // mean that a sound is playing. No volume is sent either.
    EXPECT_TRUE(SlotOf(*emitter)->mChannel.IsNull());
    EXPECT_EQ(mBackend.Count(Call::SetVolume), 0);
}

// ---- one-shots that have ended --------------------------------------------------------

TEST_F(AudioCmpManagerTest, AnEndedOneShotIsNotStartedAgain)
{
    AddListener({0.0f, 0.0f}, 0.0f, 0.0f);
    SoundEmitter* click = AddEmitter({0.0f, 0.0f}, 1.0f);
    Frame();
    // Ends the sound as if it had played out, while the emitter's play flag stays on.
    mBackend.EndChannel(SlotOf(*click)->mChannel);
    for (int frame = 0; frame < 5; ++frame)
        Frame();
    EXPECT_EQ(mBackend.Count(Call::Play), 1);
    EXPECT_EQ(mBackend.CountPlaying(), 0);
}

TEST_F(AudioCmpManagerTest, AnEndedOneShotLeavesTheSlotItsSuccessorGotAlone)
{
    // A range is needed here, so that moving the old emitter to 50 further down would mute its
    // channel.
    AddListener({0.0f, 0.0f}, 10.0f, 0.0f);
    SoundEmitter* click = AddEmitter({0.0f, 0.0f}, 1.0f);
    Frame();
    ChannelSlot* slot = SlotOf(*click);
    mBackend.EndChannel(slot->mChannel);
    Frame(); // the slot is free again

    SoundEmitter* next = AddEmitter({0.0f, 0.0f}, 0.4f);
    Frame();
    // The rest of the test proves nothing unless both emitters have had the same slot.
    ASSERT_EQ(SlotOf(*next), slot); // last freed, first handed out
    const SoundChannel channel = slot->mChannel;
    // 0.5 x 0.4 = 0.2, unlike the 0.5 of the old emitter, so a stray write from it would be
    // noticed.
    EXPECT_FLOAT_EQ(mBackend.State(channel).volume, 0.2f);

    // Whatever the old emitter now asks for, the new sound keeps playing as
    // its own emitter wants.
    click->mPlay = false;
    Frame();
    EXPECT_FALSE(mBackend.State(channel).paused);
    click->mPlay = true;
    PlaceAt(click->mOwner, {50.0f, 0.0f});
    Frame();
    EXPECT_FLOAT_EQ(mBackend.State(channel).volume, 0.2f);
    // Three frames have run since `next` was added; a fourth call would have come from the old
    // emitter.
    EXPECT_EQ(mBackend.Count(Call::SetVolume, channel), 3); // once per frame, from `next`
    EXPECT_EQ(PausesOf(mBackend, channel), 0);
    // One start for each emitter: switching the old one off and on again did not replay it.
    EXPECT_EQ(mBackend.Count(Call::Play), 2);
}
} // namespace
