#pragma once
#include "spine/Timeline.h"

#include <optional>

namespace spine
{

// Keys of the whole draw order: per key the slot index at each draw
// position, or none for the setup order. Stepped.
class DrawOrderTimeline : public Timeline
{
public:
    explicit DrawOrderTimeline(int frameCount);

    void Apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event*>* events,
               float alpha, MixBlend blend, MixDirection direction) override;
    std::vector<PropertyId> GetPropertyIds() const override;

    void SetFrame(int frame, float time, std::optional<std::vector<int>> drawOrder);

    std::vector<std::optional<std::vector<int>>> drawOrders;
};

} // namespace spine
