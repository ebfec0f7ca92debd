/*
 * Holds a named set of timelines and poses a skeleton by running each of them at one moment.
 * Construction also gathers the properties the timelines key into a sorted list, which HasTimeline
 * searches.
 */
#include "spine/Animation.h"

#include <algorithm>
#include <cmath>

namespace spine
{

Animation::Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines,
                     float duration)
    : mName(std::move(name)), mTimelines(std::move(timelines)), mDuration(duration)
{
    // The loops below and in Apply dereference each pointer unchecked.
    std::erase(mTimelines, nullptr);
    for (const auto& timeline : mTimelines)
    {
        const std::vector<PropertyId> ids = timeline->GetPropertyIds();
        mPropertyIds.insert(mPropertyIds.end(), ids.begin(), ids.end());
    }
    // Sorting brings duplicates together for unique and serves binary_search: ids 5, 2, 5 become
    // 2, 5.
    std::sort(mPropertyIds.begin(), mPropertyIds.end());
    mPropertyIds.erase(std::unique(mPropertyIds.begin(), mPropertyIds.end()), mPropertyIds.end());
}

Animation::~Animation() = default;

void Animation::Apply(Skeleton& skeleton, float lastTime, float time, bool loop,
                      std::vector<Event*>* events, float alpha, MixBlend blend,
                      MixDirection direction) const
{
    if (loop && mDuration > 0.0f)
    {
        // With duration 2, a step from 1.5 to 2.5 becomes 1.5 to 0.5; lastTime above time then
        // marks the wrap.
        time = std::fmod(time, mDuration);
        if (lastTime > 0.0f)
        {
            lastTime = std::fmod(lastTime, mDuration);
        }
    }
    else if (lastTime > time)
    {
        // Not a loop wrap but a scrub backwards: no key event lies between.
        lastTime = time;
    }
    for (const auto& timeline : mTimelines)
    {
        timeline->Apply(skeleton, lastTime, time, events, alpha, blend, direction);
    }
}

bool Animation::HasTimeline(PropertyId id) const
{
    return std::binary_search(mPropertyIds.begin(), mPropertyIds.end(), id);
}

} // namespace spine
