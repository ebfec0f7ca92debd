/*
 * Collects the events whose keys were passed between two points in time. SetFrame hands each event
 * over to the timeline, and Apply appends plain pointers to the caller's list, so they are valid
 * only while the timeline keeps those events.
 */
#include "spine/EventTimeline.h"

#include <algorithm>
#include <limits>

namespace spine
{

EventTimeline::EventTimeline(int frameCount)
{
    const auto keys = static_cast<std::size_t>(std::max(frameCount, 0));
    frames.resize(keys);
    mEvents.resize(keys);
}

void EventTimeline::SetFrame(int frame, std::unique_ptr<Event> event)
{
    if (frame < 0 || frame >= GetFrameCount() ||
        static_cast<std::size_t>(frame) >= mEvents.size() || event == nullptr)
    {
        return;
    }
    // The key's time comes from the event itself, so the two agree.
    frames[static_cast<std::size_t>(frame)] = event->GetTime();
    mEvents[static_cast<std::size_t>(frame)] = std::move(event);
}

void EventTimeline::Apply(Skeleton& skeleton, float lastTime, float time,
                          std::vector<Event*>* events, float alpha, MixBlend blend,
                          MixDirection direction)
{
    if (events == nullptr || frames.empty() || mEvents.size() != frames.size())
    {
        return;
    }
    if (lastTime > time)
    {
        // Looped: the rest of the previous pass, then the new one from the
        // start (a key at 0 included).
        Apply(skeleton, lastTime, std::numeric_limits<float>::max(), events, alpha, blend,
              direction);
        // Below 0, so that the search for keys after lastTime includes one at 0.
        lastTime = -1.0f;
    }
    // The binary search needs ascending times. With keys 0, 0.5 and 1, going from 0.8 to 0.2
    // collects 1 in the recursive call, then 0 here.
    const auto first = std::upper_bound(frames.begin(), frames.end(), lastTime);
    for (auto key = first; key != frames.end() && *key <= time; ++key)
    {
        if (Event* event = mEvents[static_cast<std::size_t>(key - frames.begin())].get())
        {
            events->push_back(event);
        }
    }
}

std::vector<PropertyId> EventTimeline::GetPropertyIds() const
{
    return {MakePropertyId(Property::Event, 0)};
}

} // namespace spine
