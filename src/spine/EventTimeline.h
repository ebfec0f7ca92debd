#pragma once
#include "spine/Event.h"
#include "spine/Timeline.h"

#include <memory>

namespace spine
{

// Key events: Apply collects every key with lastTime < time of key <= time;
// when lastTime > time (the animation looped) the keys after lastTime, then
// those from the start up to time. A lastTime below 0 takes in a key at 0.
class EventTimeline : public Timeline
{
public:
    explicit EventTimeline(int frameCount);

    void Apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event*>* events,
               float alpha, MixBlend blend, MixDirection direction) override;
    std::vector<PropertyId> GetPropertyIds() const override;

    void SetFrame(int frame, std::unique_ptr<Event> event);
    const std::vector<std::unique_ptr<Event>>& GetEvents() const { return mEvents; }

private:
    std::vector<std::unique_ptr<Event>> mEvents;
};

} // namespace spine
