#pragma once
#include "spine/Timeline.h"

namespace spine
{

// The transition from one key to the next, per value. Bezier handles are
// absolute: cx in seconds between the two key times, cy in the value's units.
struct Curve
{
    enum class Kind : std::uint8_t
    {
        Linear,
        Stepped,
        Bezier
    };
    Kind kind = Kind::Linear;
    float cx1 = 0.0f;
    float cy1 = 0.0f;
    float cx2 = 0.0f;
    float cy2 = 0.0f;
};

// Index of the last key at or before `time`, -1 before the first key.
int FindFrame(const std::vector<float>& frames, float time);

// Value at `time` of one transition from (t0, v0) to (t1, v1).
float InterpolateCurve(const Curve& curve, float t0, float v0, float t1, float v1, float time);

// A timeline of `valueCount` interpolated numbers per key.
class CurveTimeline : public Timeline
{
public:
    CurveTimeline(int frameCount, int valueCount);

    int GetValueCount() const { return mValueCount; }
    void SetFrame(int frame, float time, const float* values);
    float GetKeyValue(int frame, int value) const;
    // Curve from key `frame` to key `frame + 1` for one value.
    void SetCurve(int frame, int value, const Curve& curve);
    const Curve& GetCurve(int frame, int value) const;

    // Value `value` at `time`: the first key's before it, the last key's
    // after it, otherwise along the curve between the keys around it.
    float GetCurveValue(int value, float time) const;

protected:
    int mValueCount;
    std::vector<float> mValues; // frameCount * valueCount
    std::vector<Curve> mCurves; // frameCount * valueCount
};

} // namespace spine
