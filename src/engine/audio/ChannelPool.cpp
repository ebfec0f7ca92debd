#include "audio/ChannelPool.h"

#include "resourcemanager/SoundRecord.h"

#include <algorithm>
#include <cstddef>

soundlib::System* gFmodSystem = nullptr;
std::array<SoundRecord*, kChannelCount> gSoundTable{};
std::array<ChannelSlot*, kChannelCount> gChannelTable{};

namespace
{
// Emitter indexes in use. Plain arrays, never destroyed, so that emitters
// torn down by other static destructors at exit can still give theirs back.
std::array<bool, kChannelCount> gIndexTaken{};
int gLowestFreeIndex = 0; // every index below it is taken

bool IsTableIndex(int index)
{
    return index >= 0 && index < kChannelCount;
}

std::size_t TableEntry(int index)
{
    return static_cast<std::size_t>(index);
}

// Gives every slot still handed to `index` up: one that still plays is
// stopped and freed, so nothing of the old emitter reaches the next one.
void FreeSlotsHeldBy(int index)
{
    ChannelPool& pool = gChannelPool();
    const bool systemUp = CurrentSoundBackend().HasSystem();
    for (ChannelSlot& slot : pool.mSlots)
    {
        if (slot.mHolder != index)
            continue;
        slot.mHolder = -1;
        if (!systemUp)
            continue;
        if (!slot.mInUse)
            continue; // its sound ended already
        slot.mChannel.Stop();
        pool.mUsedSlots.erase(std::find(pool.mUsedSlots.begin(), pool.mUsedSlots.end(), &slot));
        slot.mInUse = false;
        pool.mFreeSlots.push_back(&slot);
    }
}

// Releases the system at process exit when main never reached its shutdown.
struct ReleaseAtExit
{
    ReleaseAtExit() = default;
    ReleaseAtExit(const ReleaseAtExit&) = delete;
    ReleaseAtExit& operator=(const ReleaseAtExit&) = delete;
    ~ReleaseAtExit()
    {
        // A test's fake may be gone by now; the library's system is what
        // must not outlive the process.
        SetSoundBackend(nullptr);
        ShutdownAudio();
        gChannelPool().mFreeSlots.clear();
        gChannelPool().mUsedSlots.clear();
    }
} gReleaseAtExit;
} // namespace

ChannelPool& gChannelPool()
{
    // Never destroyed: gChannelTable points into it, and emitters torn down
    // by other static destructors at exit still give their slots back.
    static ChannelPool& pool = *new ChannelPool();
    return pool;
}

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
        return;
    }
    BuildChannelPool();
}

void BuildChannelPool()
{
    ChannelPool& pool = gChannelPool();
    // Same size every time, so the slots keep their addresses.
    pool.mSlots.assign(kChannelCount, ChannelSlot{});
    pool.mUsedSlots.clear();
    pool.mFreeSlots.clear();
    // Moving slots between the lists never allocates during play.
    pool.mUsedSlots.reserve(kChannelCount);
    pool.mFreeSlots.reserve(kChannelCount);
    for (ChannelSlot& slot : pool.mSlots)
        pool.mFreeSlots.push_back(&slot);
    gChannelTable.fill(nullptr);
}

ChannelSlot* PlayOnFreeChannel(SoundRecord* record, int holder)
{
    SoundBackend& backend = CurrentSoundBackend();
    ChannelPool& pool = gChannelPool();
    if (!backend.HasSystem() || record == nullptr || pool.mFreeSlots.empty())
        return nullptr;
    ChannelSlot* slot = pool.mFreeSlots.back();
    pool.mFreeSlots.pop_back();
    pool.mUsedSlots.push_back(slot);
    slot->mInUse = true;
    slot->mHolder = holder;
    // Overwritten even when the play fails: the slot must not keep steering
    // the channel of its previous sound.
    slot->mChannel = backend.Play(*record);
    if (slot->mChannel)
    {
        slot->mPaused = false;
        slot->mChannel.SetPaused(false);
        slot->mLoop = false;
        slot->mChannel.SetLoopCount(0);
    }
    return slot;
}

void UpdateAudio()
{
    SoundBackend& backend = CurrentSoundBackend();
    if (!backend.HasSystem())
        return;
    backend.Update();
    ChannelPool& pool = gChannelPool();
    std::vector<ChannelSlot*>& used = pool.mUsedSlots;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < used.size(); ++i)
    {
        ChannelSlot* slot = used[i];
        if (slot->mChannel.IsPlaying())
        {
            used[kept++] = slot;
            continue;
        }
        slot->mInUse = false;
        pool.mFreeSlots.push_back(slot);
    }
    used.resize(kept);
}

void PauseAllChannels()
{
    if (!CurrentSoundBackend().HasSystem())
        return;
    for (ChannelSlot* slot : gChannelPool().mUsedSlots)
    {
        if (slot->mChannel.IsNull())
            continue;
        slot->mPaused = true;
        slot->mChannel.SetPaused(true);
    }
}

void StopAllChannels()
{
    if (!CurrentSoundBackend().HasSystem())
        return;
    ChannelPool& pool = gChannelPool();
    while (!pool.mUsedSlots.empty())
    {
        ChannelSlot* slot = pool.mUsedSlots.back();
        pool.mUsedSlots.pop_back();
        slot->mChannel.Stop();
        slot->mInUse = false;
        pool.mFreeSlots.push_back(slot);
    }
}

void ShutdownAudio()
{
    SoundBackend& backend = CurrentSoundBackend();
    if (backend.HasSystem())
        backend.ReleaseSystem();
}

int AcquireEmitterIndex()
{
    for (int index = gLowestFreeIndex; index < kChannelCount; ++index)
    {
        if (gIndexTaken[TableEntry(index)])
            continue;
        gIndexTaken[TableEntry(index)] = true;
        gLowestFreeIndex = index + 1;
        return index;
    }
    gLowestFreeIndex = kChannelCount;
    return -1;
}

void ReleaseEmitterIndex(int index)
{
    if (!IsTableIndex(index))
        return;
    gSoundTable[TableEntry(index)] = nullptr;
    gChannelTable[TableEntry(index)] = nullptr;
    FreeSlotsHeldBy(index);
    gIndexTaken[TableEntry(index)] = false;
    gLowestFreeIndex = std::min(gLowestFreeIndex, index);
}

bool SlotHeldBy(const ChannelSlot* slot, int index)
{
    return slot != nullptr && IsTableIndex(index) && slot->mHolder == index;
}

bool SlotPlaysFor(const ChannelSlot* slot, int index)
{
    return SlotHeldBy(slot, index) && slot->mInUse;
}
