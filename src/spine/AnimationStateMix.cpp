// Applying tracks, and blending an entry with those it mixes from: the old
// entry goes first, mixed out, then the new one at its mix weight.
#include "AnimationStateImpl.h"
#include "spine/Animation.h"
#include "spine/Event.h"

#include <algorithm>
#include <cmath>

namespace spine
{

namespace
{

Property KindOf(PropertyId id)
{
    return static_cast<Property>(id >> 32);
}

// Attachments, draw order and events switch rather than blend: they cannot
// be held and faded, and an entry mixing out lets go of them at once.
bool Switches(const std::vector<PropertyId>& ids)
{
    return std::any_of(ids.begin(), ids.end(),
                       [](PropertyId id)
                       {
                           const Property kind = KindOf(id);
                           return kind == Property::Attachment || kind == Property::DrawOrder ||
                                  kind == Property::Event;
                       });
}

bool Keys(const Animation& animation, const std::vector<PropertyId>& ids)
{
    return std::any_of(ids.begin(), ids.end(),
                       [&animation](PropertyId id) { return animation.HasTimeline(id); });
}

TimelineMode ModeAt(const std::vector<std::uint8_t>& modes, std::size_t index)
{
    return index < modes.size() ? static_cast<TimelineMode>(modes[index]) : TimelineMode::First;
}

} // namespace

void AnimationState::Impl::ComputeModes()
{
    modesDirty = false;
    keyed.clear();
    // Bottom track first, and in each track the oldest entry first, so that
    // "first to key a property" means the same as the order of application.
    for (TrackEntry* current : self.mTracks)
    {
        if (!current)
        {
            continue;
        }
        TrackEntry* entry = current;
        while (entry->mMixingFrom)
        {
            entry = entry->mMixingFrom;
        }
        for (; entry; entry = entry->mMixingTo)
        {
            ComputeEntryModes(*entry);
        }
    }
}

void AnimationState::Impl::ComputeEntryModes(TrackEntry& entry)
{
    const auto& timelines = entry.mAnimation->GetTimelines();
    entry.mTimelineModes.assign(timelines.size(), static_cast<std::uint8_t>(TimelineMode::First));
    entry.mTimelineHoldMix.assign(timelines.size(), nullptr);
    const TrackEntry* to = entry.mMixingTo;
    for (std::size_t i = 0; i < timelines.size(); ++i)
    {
        const std::vector<PropertyId> ids = timelines[i]->GetPropertyIds();
        bool first = false;
        for (PropertyId id : ids)
        {
            first = keyed.insert(id).second || first;
        }
        TimelineMode mode = TimelineMode::Subsequent;
        if (first)
        {
            mode = TimelineMode::First;
            if (to && !Switches(ids) && Keys(*to->mAnimation, ids))
            {
                mode = TimelineMode::Hold;
                // The first later entry that does not key it takes the value
                // away as it mixes in.
                for (TrackEntry* later = to->mMixingTo; later; later = later->mMixingTo)
                {
                    if (Keys(*later->mAnimation, ids))
                    {
                        continue;
                    }
                    if (later->mMixDuration > 0.0f)
                    {
                        mode = TimelineMode::HoldMix;
                        entry.mTimelineHoldMix[i] = later;
                    }
                    break;
                }
            }
        }
        entry.mTimelineModes[i] = static_cast<std::uint8_t>(mode);
    }
}

void AnimationState::Impl::ApplyTrack(int trackIndex, TrackEntry& current, Skeleton& skeleton)
{
    // The bottom track starts from whatever the pose holds; higher tracks
    // blend over the lower ones.
    const MixBlend blend = trackIndex == 0 ? MixBlend::First : MixBlend::Replace;
    float mix = current.mAlpha;
    if (current.mMixingFrom)
    {
        mix *= ApplyMixingFrom(current, skeleton, blend);
    }
    else if (current.mTrackTime >= current.mTrackEnd && !current.mNext)
    {
        // Past its end with nothing to follow: put back the setup values it
        // keyed, before the track clears on the next update.
        mix = 0.0f;
    }

    const float animationLast = current.mAnimationLast;
    const float animationTime = current.GetAnimationTime();
    const auto& timelines = current.mAnimation->GetTimelines();
    events.clear();
    if (trackIndex == 0 && mix == 1.0f)
    {
        for (const auto& timeline : timelines)
        {
            timeline->Apply(skeleton, animationLast, animationTime, &events, 1.0f, blend,
                            MixDirection::In);
        }
    }
    else
    {
        for (std::size_t i = 0; i < timelines.size(); ++i)
        {
            // What no one below keys is blended from the setup pose, so a
            // partial weight does not creep towards the key frame by frame.
            const MixBlend timelineBlend =
                ModeAt(current.mTimelineModes, i) == TimelineMode::Subsequent ? blend
                                                                              : MixBlend::Setup;
            timelines[i]->Apply(skeleton, animationLast, animationTime, &events, mix, timelineBlend,
                                MixDirection::In);
        }
    }
    QueueEvents(current, animationTime);
    events.clear();
    current.mNextAnimationLast = animationTime;
    current.mNextTrackLast = current.mTrackTime;
}

// Returns the weight `to` has against the entries it mixes from.
float AnimationState::Impl::ApplyMixingFrom(TrackEntry& to, Skeleton& skeleton, MixBlend blend)
{
    TrackEntry& from = *to.mMixingFrom;
    if (from.mMixingFrom)
    {
        ApplyMixingFrom(from, skeleton, blend);
    }
    const float mix =
        to.mMixDuration == 0.0f ? 1.0f : std::min(1.0f, to.mMixTime / to.mMixDuration);
    // The single frame of a mix of 0 resets the bottom track: what older
    // entries left would otherwise show for a frame more.
    const MixBlend subsequentBlend =
        to.mMixDuration == 0.0f && blend == MixBlend::First ? MixBlend::Setup : blend;

    const float alphaHold = from.mAlpha * to.mInterruptAlpha;
    const float alphaMix = alphaHold * (1.0f - mix);
    const float animationLast = from.mAnimationLast;
    const float animationTime = from.GetAnimationTime();
    const auto& timelines = from.mAnimation->GetTimelines();
    // What is still held for a later entry's mix; while above zero the entry
    // stays in the chain after its own mix ended.
    from.mTotalAlpha = 0.0f;
    for (std::size_t i = 0; i < timelines.size(); ++i)
    {
        Timeline& timeline = *timelines[i];
        MixBlend timelineBlend = MixBlend::Setup;
        float alpha = alphaMix;
        switch (ModeAt(from.mTimelineModes, i))
        {
        case TimelineMode::Subsequent:
            // Lower tracks or older entries own these switches.
            if (Switches(timeline.GetPropertyIds()))
            {
                continue;
            }
            timelineBlend = subsequentBlend;
            break;
        case TimelineMode::First:
            break;
        case TimelineMode::Hold:
            alpha = alphaHold;
            break;
        case TimelineMode::HoldMix:
        {
            const TrackEntry* holder =
                i < from.mTimelineHoldMix.size() ? from.mTimelineHoldMix[i] : nullptr;
            const float fade = holder && holder->mMixDuration > 0.0f
                                   ? std::max(0.0f, 1.0f - holder->mMixTime / holder->mMixDuration)
                                   : 0.0f;
            alpha = alphaHold * fade;
            from.mTotalAlpha += alpha;
            break;
        }
        }
        // Key events of an entry on its way out are not delivered.
        timeline.Apply(skeleton, animationLast, animationTime, nullptr, alpha, timelineBlend,
                       MixDirection::Out);
    }
    // A mix of 0 is a single frame that only puts back what the old entry
    // keyed; it does not count as playing on.
    if (to.mMixDuration > 0.0f)
    {
        events.clear();
        QueueEvents(from, animationTime);
    }
    from.mNextAnimationLast = animationTime;
    from.mNextTrackLast = from.mTrackTime;
    return mix;
}

void AnimationState::Impl::QueueEvents(TrackEntry& entry, float animationTime)
{
    const float start = entry.mAnimationStart;
    const float end = entry.mAnimationEnd;
    const float duration = end - start;

    bool complete = false;
    if (entry.mLoop)
    {
        complete = duration == 0.0f || (std::floor(entry.mTrackTime / duration) > 0.0f &&
                                        std::floor(entry.mTrackTime / duration) >
                                            std::floor(entry.mTrackLast / duration));
    }
    else
    {
        complete = animationTime >= end && entry.mAnimationLast < end;
    }

    // Keys before the loop boundary come before the completion, those after
    // the wrap (at or below the last time) after it.
    std::size_t i = 0;
    for (; i < events.size(); ++i)
    {
        Event* event = events[i];
        if (entry.mLoop && complete && event->GetTime() <= entry.mAnimationLast)
        {
            break;
        }
        if (event->GetTime() <= end)
        {
            Notify(EventType::Event, &entry, event);
        }
    }
    if (complete)
    {
        Notify(EventType::Complete, &entry);
    }
    for (; i < events.size(); ++i)
    {
        if (events[i]->GetTime() >= start)
        {
            Notify(EventType::Event, &entry, events[i]);
        }
    }
}

} // namespace spine
