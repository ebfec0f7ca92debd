// Tracks and their queues: which entry is current, which are queued behind
// it and which are still being mixed out, and how time moves them along.
#include "AnimationStateImpl.h"
#include "spine/Animation.h"
#include "spine/AnimationStateData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace spine
{

namespace
{

// Track time at which `entry` finishes: its end, the end of its current loop
// when looping, or now when a non-looping entry is already past its end.
float TrackComplete(const TrackEntry& entry)
{
    const float duration = entry.GetAnimationEnd() - entry.GetAnimationStart();
    if (duration != 0.0f)
    {
        if (entry.GetLoop())
        {
            return duration * (std::floor(entry.GetTrackTime() / duration) + 1.0f);
        }
        if (entry.GetTrackTime() < duration)
        {
            return duration;
        }
    }
    return entry.GetTrackTime();
}

} // namespace

TrackEntry* AnimationState::Impl::NewEntry(int trackIndex, Animation* animation, bool loop,
                                           const TrackEntry* last)
{
    auto owned = std::make_unique<TrackEntry>();
    TrackEntry* entry = owned.get();
    entry->mState = &self;
    entry->mAnimation = animation;
    entry->mTrackIndex = trackIndex;
    entry->mLoop = loop;
    entry->mAnimationEnd = animation->GetDuration();
    entry->mMixDuration = last ? self.mData.GetMix(last->mAnimation, animation) : 0.0f;
    entries.push_back(std::move(owned));
    return entry;
}

TrackEntry* AnimationState::Impl::ExpandTo(int trackIndex)
{
    const auto index = static_cast<std::size_t>(trackIndex);
    if (index >= self.mTracks.size())
    {
        self.mTracks.resize(index + 1, nullptr);
    }
    return self.mTracks[index];
}

void AnimationState::Impl::SetCurrent(int trackIndex, TrackEntry* entry, bool interrupt)
{
    TrackEntry*& slot = self.mTracks[static_cast<std::size_t>(trackIndex)];
    TrackEntry* from = slot;
    slot = entry;
    entry->mPrevious = nullptr;
    if (from)
    {
        if (interrupt)
        {
            Notify(EventType::Interrupt, from);
        }
        from->mNext = nullptr;
        entry->mMixingFrom = from;
        from->mMixingTo = entry;
        entry->mMixTime = 0.0f;
        // Interrupted half way through its own mix: it never reached full
        // weight, and what mixes from it must not jump to full weight either.
        if (from->mMixingFrom && from->mMixDuration > 0.0f)
        {
            entry->mInterruptAlpha *= std::min(1.0f, from->mMixTime / from->mMixDuration);
        }
    }
    Notify(EventType::Start, entry);
    modesDirty = true;
}

void AnimationState::Impl::DisposeQueued(TrackEntry* entry)
{
    TrackEntry* next = entry->mNext;
    entry->mNext = nullptr;
    while (next)
    {
        TrackEntry* after = next->mNext;
        next->mNext = nullptr;
        next->mPrevious = nullptr;
        Notify(EventType::Dispose, next);
        next = after;
    }
}

TrackEntry* AnimationState::Impl::Set(int trackIndex, Animation* animation, bool loop)
{
    TrackEntry* current = ExpandTo(trackIndex);
    bool interrupt = true;
    if (current)
    {
        if (current->mNextTrackLast == -1.0f)
        {
            // Never applied: nothing of it shows, so drop it rather than mix
            // from it; the new entry mixes from what it was mixing from.
            TrackEntry* from = current->mMixingFrom;
            self.mTracks[static_cast<std::size_t>(trackIndex)] = from;
            current->mMixingFrom = nullptr;
            if (from)
            {
                from->mMixingTo = nullptr;
            }
            Notify(EventType::Interrupt, current);
            NotifyEnd(current);
            DisposeQueued(current);
            current = from;
            interrupt = false;
        }
        else
        {
            DisposeQueued(current);
        }
    }
    TrackEntry* entry = NewEntry(trackIndex, animation, loop, current);
    SetCurrent(trackIndex, entry, interrupt);
    return entry;
}

TrackEntry* AnimationState::Impl::Add(int trackIndex, Animation* animation, bool loop, float delay,
                                      std::optional<float> mixDuration)
{
    TrackEntry* last = ExpandTo(trackIndex);
    while (last && last->mNext)
    {
        last = last->mNext;
    }
    TrackEntry* entry = NewEntry(trackIndex, animation, loop, last);
    if (mixDuration)
    {
        entry->mMixDuration = *mixDuration;
        entry->mTrackEnd = *mixDuration;
    }
    if (!last)
    {
        entry->mDelay = std::max(delay, 0.0f);
        SetCurrent(trackIndex, entry, true);
        return entry;
    }
    last->mNext = entry;
    entry->mPrevious = last;
    if (delay <= 0.0f)
    {
        // The mix and the offset are real seconds; the delay counts in the
        // previous entry's track time.
        delay = TrackComplete(*last) + (delay - entry->mMixDuration) * last->mTimeScale;
        delay = std::max(delay, 0.0f);
    }
    entry->mDelay = delay;
    return entry;
}

void AnimationState::Impl::SetEmpty(int trackIndex, float mixDuration)
{
    TrackEntry* entry = Set(trackIndex, EmptyAnimation(), false);
    entry->mMixDuration = mixDuration;
    entry->mTrackEnd = mixDuration;
}

void AnimationState::Impl::Clear(int trackIndex)
{
    const auto index = static_cast<std::size_t>(trackIndex);
    if (index >= self.mTracks.size() || !self.mTracks[index])
    {
        return;
    }
    TrackEntry* current = self.mTracks[index];
    self.mTracks[index] = nullptr;
    NotifyEnd(current);
    DisposeQueued(current);
    TrackEntry* entry = current;
    while (TrackEntry* from = entry->mMixingFrom)
    {
        entry->mMixingFrom = nullptr;
        from->mMixingTo = nullptr;
        NotifyEnd(from);
        entry = from;
    }
}

void AnimationState::Impl::UpdateTrack(int trackIndex, float delta)
{
    TrackEntry* current = self.mTracks[static_cast<std::size_t>(trackIndex)];
    if (!current)
    {
        return;
    }
    current->mAnimationLast = current->mNextAnimationLast;
    current->mTrackLast = current->mNextTrackLast;

    float currentDelta = delta * current->mTimeScale;
    if (current->mDelay > 0.0f)
    {
        current->mDelay -= currentDelta;
        if (current->mDelay > 0.0f)
        {
            return;
        }
        currentDelta = -current->mDelay;
        current->mDelay = 0.0f;
    }

    if (TrackEntry* next = current->mNext)
    {
        // Measured from the last applied time, so the current entry is
        // applied at the time that reached the delay (its end, say) before
        // it is replaced.
        const float nextTime = current->mTrackLast - next->mDelay;
        if (nextTime >= 0.0f)
        {
            next->mDelay = 0.0f;
            const float overshoot =
                current->mTimeScale == 0.0f ? 0.0f : nextTime / current->mTimeScale + delta;
            next->mTrackTime += overshoot * next->mTimeScale;
            current->mTrackTime += currentDelta;
            SetCurrent(trackIndex, next, true);
            for (TrackEntry* entry = next; entry->mMixingFrom; entry = entry->mMixingFrom)
            {
                entry->mMixTime += delta;
            }
            return;
        }
    }
    else if (current->mTrackLast >= current->mTrackEnd && !current->mMixingFrom)
    {
        self.mTracks[static_cast<std::size_t>(trackIndex)] = nullptr;
        NotifyEnd(current);
        return;
    }

    if (current->mMixingFrom && UpdateMixingFrom(*current, delta))
    {
        TrackEntry* from = current->mMixingFrom;
        current->mMixingFrom = nullptr;
        if (from)
        {
            from->mMixingTo = nullptr;
        }
        while (from)
        {
            TrackEntry* older = from->mMixingFrom;
            from->mMixingFrom = nullptr;
            NotifyEnd(from);
            from = older;
        }
    }
    current->mTrackTime += currentDelta;
}

// True once every entry `to` mixes from is done with.
bool AnimationState::Impl::UpdateMixingFrom(TrackEntry& to, float delta)
{
    TrackEntry* from = to.mMixingFrom;
    if (!from)
    {
        return true;
    }
    const bool olderDone = UpdateMixingFrom(*from, delta);
    from->mAnimationLast = from->mNextAnimationLast;
    from->mTrackLast = from->mNextTrackLast;

    // `to` must have been applied once, so that even a mix of 0 applies the
    // old entry one last time, mixed out, and puts back what it keyed.
    if (to.mNextTrackLast != -1.0f && to.mMixTime >= to.mMixDuration)
    {
        // A value `from` holds for a later entry's mix keeps it alive.
        if (from->mTotalAlpha == 0.0f || to.mMixDuration == 0.0f)
        {
            to.mMixingFrom = from->mMixingFrom;
            if (from->mMixingFrom)
            {
                from->mMixingFrom->mMixingTo = &to;
            }
            to.mInterruptAlpha = from->mInterruptAlpha;
            from->mMixingFrom = nullptr;
            from->mMixingTo = nullptr;
            NotifyEnd(from);
        }
        return olderDone;
    }
    from->mTrackTime += delta * from->mTimeScale;
    to.mMixTime += delta;
    return false;
}

} // namespace spine
