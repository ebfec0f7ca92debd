// The channel pool and the emitter indexes: the logic on a fake backend, and
// one sound's whole life on the real library (SDL's dummy driver).
#include "audio/ChannelPool.h"
#include "resourcemanager/SoundRecord.h"
#include "support/FakeSoundBackend.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace
{
using Call = FakeSoundBackend::Call;

ChannelPool& Pool()
{
    return gChannelPool();
}

// Compares slots by address, so a slot counts only when that very array element is in the free
// list. IsUsed does the same for the used list; a slot in neither list answers false to both.
bool IsFree(const ChannelSlot* slot)
{
    const auto& free = Pool().mFreeSlots;
    return std::find(free.begin(), free.end(), slot) != free.end();
}

bool IsUsed(const ChannelSlot* slot)
{
    const auto& used = Pool().mUsedSlots;
    return std::find(used.begin(), used.end(), slot) != used.end();
}

// An emitter index for one test, given back at its end.
class ScopedIndex
{
public:
    // Holds -1 when no index is left; the release in the destructor then does nothing, since
    // indexes outside the tables are ignored.
    ScopedIndex() : mIndex(AcquireEmitterIndex()) {}
    ~ScopedIndex() { ReleaseEmitterIndex(mIndex); }
    // A copy would give the same index back twice, the second time perhaps after another emitter
    // has got it.
    ScopedIndex(const ScopedIndex&) = delete;
    ScopedIndex& operator=(const ScopedIndex&) = delete;
    operator int() const { return mIndex; }

private:
    int mIndex;
};

class ChannelPoolTest : public testing::Test
{
protected:
    // The pool is global and outlives a test, so it is rebuilt before each one; mBackend is a
    // member and starts each test with an empty call log.
    void SetUp() override { BuildChannelPool(); }

    // The default -1 plays for no emitter, the same value a fresh slot has as its holder. The
    // result points into the pool's own array and is null when no slot could be handed out.
    ChannelSlot* Play(int holder = -1) { return PlayOnFreeChannel(&mRecord, holder); }

    FakeSoundBackend mBackend;
    SoundRecord mRecord;
};

TEST_F(ChannelPoolTest, BuildPutsEverySlotIntoTheFreeListInArrayOrder)
{
    ASSERT_EQ(Pool().mSlots.size(), static_cast<std::size_t>(kChannelCount));
    ASSERT_EQ(Pool().mFreeSlots.size(), Pool().mSlots.size());
    EXPECT_TRUE(Pool().mUsedSlots.empty());
    // The order matters because plays take from the back: the last array element is the first one
    // handed out.
    for (std::size_t i = 0; i < Pool().mSlots.size(); ++i)
        ASSERT_EQ(Pool().mFreeSlots[i], &Pool().mSlots[i]) << i;
    const ChannelSlot& fresh = Pool().mSlots.front();
    EXPECT_TRUE(fresh.mChannel.IsNull());
    EXPECT_EQ(fresh.mVolume, 1.0f);
    EXPECT_FALSE(fresh.mLoop);
    EXPECT_TRUE(fresh.mPaused);
    EXPECT_EQ(fresh.mHolder, -1);
}

TEST_F(ChannelPoolTest, PlayTakesTheBackOfTheFreeListAndStartsOnceUnpaused)
{
    ChannelSlot* slot = Play(7);

    ASSERT_EQ(slot, &Pool().mSlots.back());
    EXPECT_EQ(Pool().mUsedSlots, std::vector<ChannelSlot*>{slot});
    EXPECT_EQ(Pool().mFreeSlots.size(), static_cast<std::size_t>(kChannelCount - 1));
    EXPECT_EQ(slot->mHolder, 7);
    ASSERT_FALSE(slot->mChannel.IsNull());
    EXPECT_FALSE(slot->mPaused);
    EXPECT_FALSE(slot->mLoop);

    const std::uint64_t id = slot->mChannel.Id();
    // A play makes exactly three backend calls in this order: the play itself, the unpause (value
    // 0 for not paused) and loop count 0, which makes the sound run once. A call added to the play
    // path has to be reflected here.
    ASSERT_EQ(mBackend.mCalls.size(), 3u);
    EXPECT_EQ(mBackend.mCalls[0].call, Call::Play);
    EXPECT_EQ(mBackend.mCalls[1].call, Call::SetPaused);
    EXPECT_EQ(mBackend.mCalls[1].value, 0.0);
    EXPECT_EQ(mBackend.mCalls[2].call, Call::SetLoopCount);
    EXPECT_EQ(mBackend.mCalls[2].value, 0.0);
    for (const auto& call : mBackend.mCalls)
        EXPECT_EQ(call.channel, id);
    EXPECT_EQ(mBackend.State(slot->mChannel).record, &mRecord);
}

TEST_F(ChannelPoolTest, AOneShotThatEndsIsFreeAfterTheNextUpdateAndHandedOutNext)
{
    ChannelSlot* slot = Play();
    UpdateAudio();
    EXPECT_TRUE(IsUsed(slot)) << "still playing";

    // Ends the channel in the fake only. The pool does not hear of it until UpdateAudio, so the
    // slot stays in the used list for now.
    mBackend.EndChannel(slot->mChannel);
    EXPECT_TRUE(IsUsed(slot)) << "freed only by the update";
    UpdateAudio();
    EXPECT_TRUE(Pool().mUsedSlots.empty());
    ASSERT_EQ(Pool().mFreeSlots.back(), slot);

    // The handle is copied first because the next play writes a new channel into the same slot.
    const SoundChannel ended = slot->mChannel;
    EXPECT_EQ(Play(), slot);
    EXPECT_NE(slot->mChannel, ended);
    EXPECT_TRUE(mBackend.State(slot->mChannel).playing);
}

TEST_F(ChannelPoolTest, SlotsAreReusedLastInFirstOut)
{
    // The three plays take the last three array elements. c is freed first and a second, so the
    // free list ends with element kChannelCount - 4, then c, then a, and the plays below take them
    // from the end.
    ChannelSlot* a = Play();
    ChannelSlot* b = Play();
    ChannelSlot* c = Play();
    mBackend.EndChannel(c->mChannel);
    UpdateAudio();
    mBackend.EndChannel(a->mChannel);
    UpdateAudio();

    EXPECT_EQ(Pool().mUsedSlots, std::vector<ChannelSlot*>{b});
    EXPECT_EQ(Play(), a); // returned last
    EXPECT_EQ(Play(), c);
    EXPECT_EQ(Play(), &Pool().mSlots[kChannelCount - 4]); // then the untouched ones
}

TEST_F(ChannelPoolTest, EverySlotThatEndsInOneFrameIsFreedInThatFrame)
{
    // Neighbours in the used list, and the last one: the cases a loop that
    // skips the element after a removal gets wrong.
    std::vector<ChannelSlot*> slots;
    for (int i = 0; i < 5; ++i)
        slots.push_back(Play());
    for (const int ended : {0, 1, 4})
        mBackend.EndChannel(slots[static_cast<std::size_t>(ended)]->mChannel);

    UpdateAudio();

    // The survivors keep their relative order, and the freed slots join the free list in the order
    // they had in the used list.
    EXPECT_EQ(Pool().mUsedSlots, (std::vector<ChannelSlot*>{slots[2], slots[3]}));
    const std::vector<ChannelSlot*> freedInOrder(Pool().mFreeSlots.end() - 3,
                                                 Pool().mFreeSlots.end());
    EXPECT_EQ(freedInOrder, (std::vector<ChannelSlot*>{slots[0], slots[1], slots[4]}));
    EXPECT_EQ(Pool().mFreeSlots.size() + Pool().mUsedSlots.size(),
              static_cast<std::size_t>(kChannelCount));
    EXPECT_EQ(mBackend.Count(Call::Update), 1);
}

TEST_F(ChannelPoolTest, AfterFifteenHundredPlayingSoundsNoSlotIsLeft)
{
    std::set<ChannelSlot*> handedOut;
    for (int i = 0; i < kChannelCount; ++i)
    {
        ChannelSlot* slot = Play();
        ASSERT_NE(slot, nullptr) << i;
        handedOut.insert(slot);
    }
    EXPECT_EQ(handedOut.size(), static_cast<std::size_t>(kChannelCount));

    EXPECT_EQ(Play(), nullptr);
    EXPECT_EQ(mBackend.Count(Call::Play), kChannelCount) << "nothing is played without a slot";
    // With the sounds still playing, an update has nothing to free, so the pool stays exhausted
    // rather than taking a slot from a running sound.
    UpdateAudio();
    EXPECT_EQ(Play(), nullptr) << "all still playing";

    ChannelSlot* ending = *handedOut.begin();
    mBackend.EndChannel(ending->mChannel);
    UpdateAudio();
    EXPECT_EQ(Play(), ending);
}

TEST_F(ChannelPoolTest, StopAllChannelsStopsEveryUsedSlotAndFreesAll)
{
    for (int i = 0; i < kChannelCount; ++i)
        Play();
    // The setup mixes three kinds of used slot: ordinary ones, one in use without a channel, and
    // one whose channel has ended unnoticed. Freeing one slot first is needed because the pool is
    // full and the failing play must get a slot.
    mBackend.EndChannel(Pool().mUsedSlots[10]->mChannel);
    UpdateAudio(); // one slot free
    mBackend.mFailPlays = true;
    ChannelSlot* withoutChannel = Play(); // in use with no channel
    ASSERT_TRUE(withoutChannel->mChannel.IsNull());
    mBackend.mFailPlays = false;
    mBackend.EndChannel(Pool().mUsedSlots[20]->mChannel); // ended, not yet seen
    const std::vector<ChannelSlot*> used = Pool().mUsedSlots;
    // Zero here, as the failed play took the only free slot; reading it keeps the check below
    // right if the setup changes.
    const std::size_t freeBefore = Pool().mFreeSlots.size();

    StopAllChannels();

    EXPECT_TRUE(Pool().mUsedSlots.empty());
    ASSERT_EQ(Pool().mFreeSlots.size(), static_cast<std::size_t>(kChannelCount));
    const std::set<ChannelSlot*> distinct(Pool().mFreeSlots.begin(), Pool().mFreeSlots.end());
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kChannelCount));
    EXPECT_EQ(mBackend.CountPlaying(), 0);
    // All kChannelCount slots are in use and one has no channel, which leaves kChannelCount - 1
    // stops. The ended channel is among them, since the pool has not yet seen its end.
    EXPECT_EQ(mBackend.Count(Call::Stop), kChannelCount - 1) << "one stop per slot with a channel";
    EXPECT_EQ(mBackend.Count(Call::Stop, SoundChannel()), 0);
    // Taken from the back of the used list onto the back of the free list.
    const std::vector<ChannelSlot*> stopped(Pool().mFreeSlots.begin() +
                                                static_cast<std::ptrdiff_t>(freeBefore),
                                            Pool().mFreeSlots.end());
    EXPECT_TRUE(std::equal(stopped.begin(), stopped.end(), used.rbegin(), used.rend()));
    EXPECT_EQ(Play(), used.front()) << "the first used is freed last and handed out first";
}

TEST_F(ChannelPoolTest, PauseAllChannelsPausesUsedSlotsThatHaveAChannel)
{
    ChannelSlot* gone = Play();
    const SoundChannel oldChannel = gone->mChannel;
    mBackend.EndChannel(oldChannel);
    UpdateAudio(); // `gone` is free again
    ChannelSlot* playing = Play();
    ASSERT_EQ(playing, gone) << "reused";
    ChannelSlot* other = Play();
    // Stays on to the end of the test, so the third play gets a slot whose channel is null.
    mBackend.mFailPlays = true;
    ChannelSlot* silent = Play();
    silent->mPaused = false; // to see whether it is touched

    PauseAllChannels();

    for (ChannelSlot* slot : {playing, other})
    {
        EXPECT_TRUE(slot->mPaused);
        EXPECT_TRUE(mBackend.State(slot->mChannel).paused);
    }
    // The flag was set to false by hand, so it would be true now had the slot without a channel
    // been paused.
    EXPECT_FALSE(silent->mPaused);
    EXPECT_EQ(mBackend.Count(Call::SetPaused, SoundChannel()), 0);
    EXPECT_EQ(mBackend.Count(Call::SetPaused, oldChannel), 1) << "only its unpause at the start";

    // A paused channel still plays: its slot stays in use.
    UpdateAudio();
    EXPECT_TRUE(IsUsed(playing));
    EXPECT_TRUE(IsUsed(other));
}

TEST_F(ChannelPoolTest, AFailedPlayLeavesTheChannelNullAndTheOldOneAlone)
{
    ChannelSlot* slot = Play();
    const SoundChannel old = slot->mChannel;
    mBackend.EndChannel(old);
    UpdateAudio();
    const std::size_t callsBefore = mBackend.mCalls.size();

    mBackend.mFailPlays = true;
    ASSERT_EQ(Play(3), slot) << "the slot is returned without a channel";
    // The stale handle has to be replaced by null. If the ended channel stayed in the slot, the
    // pause and stop below would be sent to it.
    EXPECT_TRUE(slot->mChannel.IsNull());
    EXPECT_EQ(slot->mHolder, 3);
    EXPECT_TRUE(IsUsed(slot));
    // The log grows by the failed play alone: no unpause or loop count is sent to a null channel.
    ASSERT_EQ(mBackend.mCalls.size(), callsBefore + 1) << "no call follows the failed play";

    PauseAllChannels();
    StopAllChannels();
    EXPECT_EQ(mBackend.Count(Call::SetPaused, old), 1);
    EXPECT_EQ(mBackend.Count(Call::Stop, old), 0);
}

TEST_F(ChannelPoolTest, AUsedSlotWithoutAChannelIsFreedByTheUpdate)
{
    mBackend.mFailPlays = true;
    ChannelSlot* slot = Play();
    UpdateAudio();
    EXPECT_TRUE(IsFree(slot));
    // A null channel is enough to free the slot, so the backend is not asked whether it plays.
    EXPECT_EQ(mBackend.Count(Call::IsPlaying), 0);
}

TEST_F(ChannelPoolTest, NothingPlaysWithoutASystemOrARecord)
{
    EXPECT_EQ(PlayOnFreeChannel(nullptr, 0), nullptr);
    EXPECT_TRUE(mBackend.mCalls.empty());

    // Held by pointer so that the index can be released in the middle of the test, while the
    // system is down, rather than at the end of the scope.
    auto index = std::make_unique<ScopedIndex>();
    ChannelSlot* slot = Play(*index);
    const auto freeBefore = Pool().mFreeSlots;
    const auto usedBefore = Pool().mUsedSlots;
    const std::size_t callsBefore = mBackend.mCalls.size();
    mBackend.mSystemUp = false;
    // Gives the update something to free: had UpdateAudio run on without a system, this slot would
    // have moved to the free list and the comparisons below would fail.
    mBackend.EndChannel(slot->mChannel);

    EXPECT_EQ(Play(), nullptr);
    UpdateAudio();
    PauseAllChannels();
    StopAllChannels();
    ShutdownAudio();
    index.reset(); // the emitter goes: its slot is not stopped without a system

    EXPECT_EQ(mBackend.mCalls.size(), callsBefore);
    EXPECT_EQ(Pool().mFreeSlots, freeBefore);
    EXPECT_EQ(Pool().mUsedSlots, usedBefore);
}

TEST_F(ChannelPoolTest, ShutdownReleasesTheSystemOnceAndSilencesThePool)
{
    Play();
    ShutdownAudio();
    // The second shutdown finds no system left and must not release again; a fixture that shuts
    // down in TearDown after a test has done so relies on this.
    ShutdownAudio();
    EXPECT_EQ(mBackend.Count(Call::ReleaseSystem), 1);
    EXPECT_FALSE(mBackend.HasSystem());
    EXPECT_EQ(Play(), nullptr);
}

// ---------------------------------------------------------------- indexes

TEST_F(ChannelPoolTest, IndexesStayInsideTheTablesAndAreReusedAfterRelease)
{
    // Every index still free (other tests may hold a few).
    std::vector<int> taken;
    // Takes indexes until -1 says that none is left. The size check in the loop stops a run that
    // never gets to -1.
    for (int index = AcquireEmitterIndex(); index != -1; index = AcquireEmitterIndex())
    {
        ASSERT_GE(index, 0);
        ASSERT_LT(index, kChannelCount);
        ASSERT_LE(taken.size(), static_cast<std::size_t>(kChannelCount)) << "no end to indexes";
        taken.push_back(index);
    }
    ASSERT_FALSE(taken.empty());
    EXPECT_EQ(std::set<int>(taken.begin(), taken.end()).size(), taken.size()) << "unique";
    EXPECT_EQ(AcquireEmitterIndex(), -1) << "still none while all are held";

    // Giving one back makes exactly that one available again.
    const int middle = taken[taken.size() / 2];
    ReleaseEmitterIndex(middle);
    EXPECT_EQ(AcquireEmitterIndex(), middle);
    EXPECT_EQ(AcquireEmitterIndex(), -1);

    for (const int index : taken)
        ReleaseEmitterIndex(index);
    // A long run: one short-lived emitter after another, far past 1500.
    for (int cycle = 0; cycle < 3 * kChannelCount; ++cycle)
    {
        const int index = AcquireEmitterIndex();
        ASSERT_GE(index, 0) << cycle;
        ASSERT_LT(index, kChannelCount) << cycle;
        ReleaseEmitterIndex(index);
    }
}

TEST_F(ChannelPoolTest, ReleaseClearsTheTablesAndFreesTheSlotStillHeld)
{
    ChannelSlot* slot = nullptr;
    SoundChannel channel;
    int released = -1;
    {
        const ScopedIndex index;
        ASSERT_NE(index, -1);
        released = index;
        slot = Play(index);
        channel = slot->mChannel;
        gSoundTable[static_cast<std::size_t>(released)] = &mRecord;
        gChannelTable[static_cast<std::size_t>(released)] = slot;
        EXPECT_TRUE(SlotHeldBy(slot, index));
    }

    EXPECT_EQ(gSoundTable[static_cast<std::size_t>(released)], nullptr);
    EXPECT_EQ(gChannelTable[static_cast<std::size_t>(released)], nullptr);
    EXPECT_EQ(mBackend.Count(Call::Stop, channel), 1);
    EXPECT_FALSE(mBackend.State(channel).playing);
    EXPECT_EQ(slot->mHolder, -1);
    EXPECT_FALSE(SlotHeldBy(slot, released));
    EXPECT_TRUE(Pool().mUsedSlots.empty());
    EXPECT_EQ(Play(), slot) << "the stopped slot is the next one handed out";
}

TEST_F(ChannelPoolTest, ReleaseLeavesASlotHandedToAnotherEmitterAlone)
{
    // Declared first so that it outlives `first`, whose release is what the test watches.
    const ScopedIndex second;
    ChannelSlot* slot = nullptr;
    {
        const ScopedIndex first;
        slot = Play(first);
        gChannelTable[static_cast<std::size_t>(static_cast<int>(first))] = slot;
        mBackend.EndChannel(slot->mChannel); // a one-shot that has played
        UpdateAudio();
        ASSERT_EQ(Play(second), slot);
        // Both table entries now point to the same slot, and only its mHolder says whose it is.
        // Releasing `first` must go by that holder, or it would cut off the sound of `second`.
        gChannelTable[static_cast<std::size_t>(static_cast<int>(second))] = slot;
        EXPECT_FALSE(SlotHeldBy(slot, first)) << "handed on";
        EXPECT_TRUE(SlotHeldBy(slot, second));
    }

    EXPECT_EQ(mBackend.Count(Call::Stop), 0);
    EXPECT_TRUE(mBackend.State(slot->mChannel).playing);
    EXPECT_TRUE(IsUsed(slot));
    EXPECT_EQ(slot->mHolder, static_cast<int>(second));
    EXPECT_EQ(gChannelTable[static_cast<std::size_t>(static_cast<int>(second))], slot);
}

TEST_F(ChannelPoolTest, ReleaseOfAFreedSlotsIndexOnlyForgetsTheHolder)
{
    ChannelSlot* slot = nullptr;
    {
        const ScopedIndex index;
        slot = Play(index);
        StopAllChannels(); // a level load
    }
    EXPECT_EQ(mBackend.Count(Call::Stop), 1) << "stopped by the load only";
    EXPECT_EQ(slot->mHolder, -1);
    // The slot was already freed by StopAllChannels; a second push by the release would make the
    // free list one longer than the array.
    EXPECT_EQ(Pool().mFreeSlots.size(), static_cast<std::size_t>(kChannelCount));
}

TEST_F(ChannelPoolTest, SlotHeldByIsFalseOutsideTheTables)
{
    // The front slot is untouched because plays take from the back. Its holder equals the index -1
    // in the table below, yet the answer must be false: -1 means nobody, not an emitter.
    ChannelSlot* fresh = &Pool().mSlots.front(); // holder -1
    ChannelSlot* held = Play(0);
    const struct
    {
        const ChannelSlot* slot;
        int index;
        bool held;
    } cases[] = {
        {held, 0, true},    {held, 1, false},  {nullptr, 0, false},
        {fresh, -1, false}, {fresh, 0, false}, {held, kChannelCount, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SlotHeldBy(c.slot, c.index), c.held) << c.index;

    // Indexes outside the tables are ignored.
    ReleaseEmitterIndex(-1);
    ReleaseEmitterIndex(kChannelCount);
    EXPECT_TRUE(IsUsed(held));
    EXPECT_EQ(mBackend.Count(Call::Stop), 0);
}

TEST_F(ChannelPoolTest, ASlotPlaysForItsHolderUntilThePoolTakesItBack)
{
    ChannelSlot* slot = Play(4);
    EXPECT_TRUE(SlotPlaysFor(slot, 4));
    EXPECT_FALSE(SlotPlaysFor(slot, 5));
    EXPECT_FALSE(SlotPlaysFor(nullptr, 4));
    PauseAllChannels();
    UpdateAudio();
    EXPECT_TRUE(SlotPlaysFor(slot, 4)) << "a paused sound still plays";

    mBackend.EndChannel(slot->mChannel);
    EXPECT_TRUE(SlotPlaysFor(slot, 4)) << "until the update sees the end";
    UpdateAudio();
    EXPECT_FALSE(SlotPlaysFor(slot, 4));
    // Holder and use are separate: the update takes the slot out of use but leaves its holder, so
    // SlotHeldBy stays true while SlotPlaysFor turns false. The next play overwrites the holder.
    EXPECT_TRUE(SlotHeldBy(slot, 4)) << "not handed on yet";

    ASSERT_EQ(Play(6), slot);
    EXPECT_TRUE(SlotPlaysFor(slot, 6));
    StopAllChannels();
    EXPECT_FALSE(SlotPlaysFor(slot, 6));
}

// ---------------------------------------------------------- real library

void PutLittleEndian(std::ofstream& file, std::uint32_t value, int bytes)
{
    // Lowest byte first: 44100 is 0xAC44, so four bytes come out as 44 AC 00 00.
    for (int i = 0; i < bytes; ++i)
        file.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A mono 44100 Hz 16-bit WAV of `frames` frames of a quiet constant level.
void WriteWav(const std::filesystem::path& path, std::uint32_t frames)
{
    std::ofstream file(path, std::ios::binary);
    const std::uint32_t dataBytes = frames * 2;
    file.write("RIFF", 4);
    // The RIFF size counts what follows it: 4 bytes of WAVE, 24 of the fmt chunk and 8 of the data
    // chunk's header make 36. With 4410 frames dataBytes is 8820 and the size 8856.
    PutLittleEndian(file, 36 + dataBytes, 4);
    file.write("WAVEfmt ", 8);
    PutLittleEndian(file, 16, 4);
    PutLittleEndian(file, 1, 2); // PCM
    PutLittleEndian(file, 1, 2); // mono
    PutLittleEndian(file, 44100, 4);
    PutLittleEndian(file, 44100 * 2, 4);
    PutLittleEndian(file, 2, 2);
    PutLittleEndian(file, 16, 2);
    file.write("data", 4);
    PutLittleEndian(file, dataBytes, 4);
    for (std::uint32_t i = 0; i < frames; ++i)
        PutLittleEndian(file, 200, 2);
}

// Runs frames of UpdateAudio until `done` holds or `limit` has passed.
bool RunFramesUntil(const std::function<bool()>& done,
                    std::chrono::milliseconds limit = std::chrono::seconds(2))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end)
    {
        UpdateAudio();
        // Tested after the update, so `done` sees the pool as that frame left it.
        if (done())
            return true;
        // Sound runs in real time here, unlike on the fake, so the loop waits between frames
        // instead of spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

class ChannelPoolLibraryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        StartSoundSystem();
        // A fatal failure in SetUp keeps the test body from running, so the tests need not check
        // the system again.
        ASSERT_NE(gFmodSystem, nullptr) << "the dummy driver gives a system";
        const std::filesystem::path path = mDirectory.Path() / "blip.wav";
        WriteWav(path, 4410); // 0.1 s
        mRecord.mPath = path.string();
        // Made looping, as every engine sound: only the pool's play makes it a one-shot.
        ASSERT_EQ(gFmodSystem->CreateSound(mRecord.mPath.c_str(),
                                           soundlib::kModeLoopNormal | soundlib::kMode2D,
                                           &mRecord.mSound),
                  soundlib::kOk);
    }
    void TearDown() override { ShutdownAudio(); }

    TemporaryDirectory mDirectory{"halvenor-pool."};
    SoundRecord mRecord;
};

TEST_F(ChannelPoolLibraryTest, AOneShotEndsAndItsSlotIsFreedByTheUpdate)
{
    ChannelSlot* slot = PlayOnFreeChannel(&mRecord, -1);
    ASSERT_NE(slot, nullptr);
    ASSERT_FALSE(slot->mChannel.IsNull());
    UpdateAudio();
    EXPECT_TRUE(IsUsed(slot)) << "just started";

    ASSERT_TRUE(RunFramesUntil([] { return Pool().mUsedSlots.empty(); }));
    EXPECT_EQ(Pool().mFreeSlots.back(), slot);
    EXPECT_FALSE(slot->mChannel.IsPlaying());
    // Leaves a second play running, so that the shutdown below ends a live channel.
    EXPECT_EQ(PlayOnFreeChannel(&mRecord, -1), slot);

    ShutdownAudio();
    EXPECT_EQ(gFmodSystem, nullptr);
    EXPECT_FALSE(slot->mChannel.IsPlaying()) << "dead with its system";
    slot->mChannel.SetPaused(false); // harmless
    EXPECT_EQ(PlayOnFreeChannel(&mRecord, -1), nullptr);
}

TEST_F(ChannelPoolLibraryTest, APausedChannelKeepsItsSlotUntilStopped)
{
    ChannelSlot* slot = PlayOnFreeChannel(&mRecord, -1);
    ASSERT_NE(slot, nullptr);
    PauseAllChannels();
    // Three times the sound's length: unpaused, it would have ended by then.
    EXPECT_FALSE(RunFramesUntil([&] { return !IsUsed(slot); }, std::chrono::milliseconds(300)));

    StopAllChannels();
    EXPECT_TRUE(Pool().mUsedSlots.empty());
    EXPECT_FALSE(slot->mChannel.IsPlaying());
}
} // namespace
