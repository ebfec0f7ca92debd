#include "audio/AudioCmpManager.h"

#include "audio/ChannelPool.h"
#include "audio/SoundEmitter.h"
#include "audio/SoundListener.h"
#include "core/GlobalFlags.h"
#include "core/ZGameObject.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

float gMusicVolume = 50.0f;
float gEffectsVolume = 50.0f;

namespace
{
constexpr std::uint8_t kMusicSound = 1;
constexpr float kPi = 3.1415927f;

template <class T> void RemoveAll(std::vector<T*>& list, const T* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// The level that applies to `emitter`, halved while the game is paused.
float LevelFor(const SoundEmitter& emitter)
{
    const float level = emitter.mSoundType == kMusicSound ? gMusicVolume : gEffectsVolume;
    return gPaused ? level * 0.5f : level;
}

// v into 0..1; NaN gives 0.
float ClampUnit(float v)
{
    if (!(v > 0.0f))
        return 0.0f;
    return v < 1.0f ? v : 1.0f;
}

bool HasChannel(const ChannelSlot* slot)
{
    return slot != nullptr && !slot->mChannel.IsNull();
}

void PauseSlot(ChannelSlot& slot, bool paused)
{
    slot.mPaused = paused;
    slot.mChannel.SetPaused(paused);
}

void SetSlotVolume(ChannelSlot& slot, float volume)
{
    slot.mVolume = volume;
    slot.mChannel.SetVolume(volume);
}

void SetSlotLoop(ChannelSlot& slot, bool loop)
{
    slot.mLoop = loop;
    slot.mChannel.SetLoopCount(loop ? -1 : 0);
}

// The slot that plays `emitter`'s sound for it now. Null when it has none,
// and also when its sound ended and the slot went on to another emitter: a
// one-shot that has played is neither heard again nor allowed to touch the
// other sound. `start` takes a free slot when the emitter has never had one.
ChannelSlot* SlotOf(const SoundEmitter& emitter, bool start)
{
    const auto index = static_cast<std::size_t>(emitter.mIndex);
    ChannelSlot* slot = gChannelTable[index];
    if (slot == nullptr)
    {
        if (!start)
            return nullptr;
        slot = PlayOnFreeChannel(gSoundTable[index], emitter.mIndex);
        gChannelTable[index] = slot;
        return slot;
    }
    return SlotHeldBy(slot, emitter.mIndex) ? slot : nullptr;
}

// Play off: the emitter holds one channel, paused, ready to be resumed.
void HoldPaused(const SoundEmitter& emitter)
{
    ChannelSlot* slot = SlotOf(emitter, true);
    if (HasChannel(slot))
        PauseSlot(*slot, true);
}

// The volume `emitter` has for `listener`, before clamping (the fade's cosine
// dips just below 0 at the outer radius); none when it is out of range.
std::optional<float> VolumeFor(const SoundEmitter& emitter, const SoundListener& listener,
                               float level)
{
    const float full = level * emitter.mVolume / 100.0f;
    const float outer = listener.mMaxRange;
    const float inner = listener.mMinRange;
    const float d = std::hypot(emitter.mPos.x - listener.mPos.x, emitter.mPos.y - listener.mPos.y);
    if (outer == 0.0f || d <= inner || emitter.mGlobal)
        return full;
    if (d > outer)
        return std::nullopt;
    return std::cos((d - inner) * kPi / ((outer - inner) * 2.0f)) * full;
}

void Drive(const SoundEmitter& emitter, const SoundListener& listener)
{
    if (emitter.mIndex < 0 || emitter.mIndex >= kChannelCount)
        return; // no table entry: silent
    if (!emitter.mPlay)
    {
        HoldPaused(emitter);
        return;
    }
    const std::optional<float> volume = VolumeFor(emitter, listener, LevelFor(emitter));
    if (!volume)
    {
        // Out of range: muted, and neither started nor resumed.
        ChannelSlot* slot = SlotOf(emitter, false);
        if (HasChannel(slot))
            SetSlotVolume(*slot, 0.0f);
        return;
    }
    ChannelSlot* slot = SlotOf(emitter, true);
    if (!HasChannel(slot))
        return; // no sound system, no sound or no free slot
    SetSlotLoop(*slot, emitter.mLoop);
    SetSlotVolume(*slot, ClampUnit(*volume));
    PauseSlot(*slot, false);
}
} // namespace

void AudioCmpManager::Update()
{
    for (auto& [space, emitters] : mEmitters)
    {
        const std::vector<SoundEmitter*> copy = emitters;
        for (SoundEmitter* emitter : copy)
            emitter->Update();
    }
    for (SoundListener* listener : mListeners)
        listener->Update();

    for (const SoundListener* listener : mListeners)
    {
        const ZGameObject* space = listener->mOwner != nullptr ? listener->mOwner->mSpace : nullptr;
        for (const SoundEmitter* emitter : EmittersOf(space))
            Drive(*emitter, *listener);
    }
}

void AudioCmpManager::AddEmitter(SoundEmitter* emitter)
{
    const ZGameObject* space = emitter->mOwner != nullptr ? emitter->mOwner->mSpace : nullptr;
    // An emitter in two lists would outlive its entry in the first.
    if (emitter->mListed && emitter->mListedSpace != space)
        RemoveEmitter(emitter);
    mEmitters[space].push_back(emitter);
    emitter->mListedSpace = space;
    emitter->mListed = true;
}

void AudioCmpManager::RemoveEmitter(SoundEmitter* emitter)
{
    const auto found = mEmitters.find(emitter->mListedSpace);
    if (emitter->mListed && found != mEmitters.end())
        RemoveAll(found->second, emitter);
    emitter->mListedSpace = nullptr;
    emitter->mListed = false;
}

void AudioCmpManager::AddListener(SoundListener* listener)
{
    mListeners.push_back(listener);
    listener->mListed = true;
}

void AudioCmpManager::RemoveListener(SoundListener* listener)
{
    RemoveAll(mListeners, listener);
    listener->mListed = false;
}

const std::vector<SoundEmitter*>& AudioCmpManager::EmittersOf(const ZGameObject* space) const
{
    static const std::vector<SoundEmitter*> kNone;
    const auto found = mEmitters.find(space);
    return found != mEmitters.end() ? found->second : kNone;
}

void AudioCmpManager::RemoveSpace(const ZGameObject* space)
{
    mEmitters.erase(space);
}
