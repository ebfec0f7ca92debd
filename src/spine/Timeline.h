#pragma once
#include <cstdint>
#include <vector>

namespace spine
{

class Event;
class Skeleton;

// How an applied value combines with the pose already there (weight alpha):
// Setup: from the setup value (before the first key the setup value is set);
// First: from the current value, moving towards setup before the first key;
// Replace: from the current value, untouched before the first key;
// Add: the keyed change is added to the current value.
enum class MixBlend
{
    Setup,
    First,
    Replace,
    Add
};

// In: the entry is being mixed in (or is the only one); Out: it is being
// mixed out, so attachment and draw-order keys put back the setup state.
enum class MixDirection
{
    In,
    Out
};

// Identifies one animated property (kind and bone/slot index) so that the
// animation state can tell which properties two animations share.
using PropertyId = std::uint64_t;

enum class Property : std::uint32_t
{
    Rotate,
    X,
    Y,
    ScaleX,
    ScaleY,
    ShearX,
    ShearY,
    Rgb,
    Alpha,
    Rgb2,
    Attachment,
    Deform,
    Event,
    DrawOrder
};

inline PropertyId MakePropertyId(Property property, std::uint32_t index)
{
    return (static_cast<PropertyId>(property) << 32) | index;
}

// Keys of one property (or property group) over time. `frames` holds the key
// times in ascending order.
class Timeline
{
public:
    virtual ~Timeline() = default;

    // Poses the skeleton at `time`; event timelines collect the keys in
    // (lastTime, time] into `events` (may be null).
    virtual void Apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event*>* events,
                       float alpha, MixBlend blend, MixDirection direction) = 0;

    virtual std::vector<PropertyId> GetPropertyIds() const = 0;

    const std::vector<float>& GetFrames() const { return frames; }
    int GetFrameCount() const { return static_cast<int>(frames.size()); }
    // Time of the last key, 0 without keys.
    float GetDuration() const { return frames.empty() ? 0.0f : frames.back(); }

    std::vector<float> frames;
};

} // namespace spine
