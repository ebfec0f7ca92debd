#pragma once
#include "spine/Timeline.h"

#include <memory>
#include <string>
#include <vector>

namespace spine
{

class Event;
class Skeleton;

class Animation
{
public:
    Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines, float duration);
    ~Animation();
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // Applies every timeline at `time`. With `loop` and a duration above 0,
    // both times wrap into [0, duration) first (lastTime only when above 0);
    // without, a lastTime past time is a scrub backwards and fires no key.
    void Apply(Skeleton& skeleton, float lastTime, float time, bool loop,
               std::vector<Event*>* events, float alpha, MixBlend blend,
               MixDirection direction) const;

    const std::string& GetName() const { return mName; }
    float GetDuration() const { return mDuration; }
    void SetDuration(float duration) { mDuration = duration; }
    const std::vector<std::unique_ptr<Timeline>>& GetTimelines() const { return mTimelines; }
    bool HasTimeline(PropertyId id) const;

private:
    std::string mName;
    std::vector<std::unique_ptr<Timeline>> mTimelines;
    std::vector<PropertyId> mPropertyIds; // sorted
    float mDuration;
};

} // namespace spine
