#pragma once
// Private to the AnimationState*.cpp files.
#include "spine/AnimationState.h"
#include "spine/Timeline.h"

#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace spine
{

// How one timeline of an entry is blended while entries mix.
enum class TimelineMode : std::uint8_t
{
    // A lower track or an older entry of the chain keys the property first:
    // blend over what they left.
    Subsequent,
    // First to key it and the entry mixing in does not: fade towards setup.
    First,
    // First to key it and the entry mixing in keys it too: apply it fully and
    // let that entry cross-fade over it.
    Hold,
    // As Hold, but a later entry that does not key it is mixing in: fade the
    // held value out with that entry's mix.
    HoldMix
};

struct AnimationState::Impl
{
    explicit Impl(AnimationState& owner) : self(owner) {}

    struct Notification
    {
        EventType type;
        TrackEntry* entry;
        Event* event;
    };

    AnimationState& self;
    std::vector<std::unique_ptr<TrackEntry>> entries; // every entry not yet disposed
    std::vector<Notification> pending;
    std::vector<AnimationStateListenerObject*> listeners; // those that list this state
    std::vector<Event*> events;                           // scratch for Apply
    std::unordered_set<PropertyId> keyed;                 // scratch for ComputeModes
    bool modesDirty = false;
    bool draining = false;
    bool* alive = nullptr; // set while draining; cleared by the destructor

    // Entries and the queue (AnimationStateTracks.cpp).
    TrackEntry* NewEntry(int trackIndex, Animation* animation, bool loop, const TrackEntry* last);
    TrackEntry* ExpandTo(int trackIndex);
    void SetCurrent(int trackIndex, TrackEntry* entry, bool interrupt);
    void DisposeQueued(TrackEntry* entry);
    TrackEntry* Set(int trackIndex, Animation* animation, bool loop);
    TrackEntry* Add(int trackIndex, Animation* animation, bool loop, float delay,
                    std::optional<float> mixDuration);
    void SetEmpty(int trackIndex, float mixDuration);
    void Clear(int trackIndex);
    void UpdateTrack(int trackIndex, float delta);
    bool UpdateMixingFrom(TrackEntry& to, float delta);

    // Blending (AnimationStateMix.cpp).
    void ComputeModes();
    void ComputeEntryModes(TrackEntry& entry);
    void ApplyTrack(int trackIndex, TrackEntry& current, Skeleton& skeleton);
    float ApplyMixingFrom(TrackEntry& to, Skeleton& skeleton, MixBlend blend);
    void QueueEvents(TrackEntry& entry, float animationTime);

    // Notifications (AnimationStateNotify.cpp).
    void Notify(EventType type, TrackEntry* entry, Event* event = nullptr);
    // End, then Dispose: the entry is off the track for good.
    void NotifyEnd(TrackEntry* entry);
    void Drain();
    void Free(TrackEntry* entry);
};

// The empty animation that entries mix to when going back to the setup pose.
Animation* EmptyAnimation();

} // namespace spine
