/*
 * Stores keys of one or more values each and interpolates between them. A binary search finds the
 * key at or before the time, then that key's curve shapes the way to the next one: held, straight,
 * or a Bezier cut into straight pieces. Values and curves lie in flat arrays indexed by frame *
 * value count + value. Key times must be set in ascending order, since the search relies on it and
 * SetFrame does not sort.
 */
#include "spine/CurveTimeline.h"

#include <algorithm>
#include <cmath>

namespace spine
{

namespace
{

// Cubic in Bernstein form; at s = 0.5 the four points weigh 1/8, 3/8, 3/8 and 1/8.
double BezierAt(double s, double p0, double p1, double p2, double p3)
{
    const double r = 1.0 - s;
    return r * r * r * p0 + 3.0 * r * r * s * p1 + 3.0 * r * s * s * p2 + s * s * s * p3;
}

// The export's own runtime draws a Bezier transition as this many straight
// pieces at equal steps of the curve parameter. Our poses must match its; an
// exact solve is off by up to a degree on real exports.
constexpr int kBezierPieces = 10;

double BezierPiecewise(const Curve& curve, double t0, double v0, double t1, double v1, double time)
{
    double previousX = t0;
    double previousY = v0;
    for (int piece = 1; piece <= kBezierPieces; ++piece)
    {
        const double s = static_cast<double>(piece) / kBezierPieces;
        // The last piece ends on the key itself, so rounding in the cubic can't cause a jump
        // there.
        const bool last = piece == kBezierPieces;
        const double x = last ? t1 : BezierAt(s, t0, curve.cx1, curve.cx2, t1);
        const double y = last ? v1 : BezierAt(s, v0, curve.cy1, curve.cy2, v1);
        if (time <= x)
        {
            const double span = x - previousX;
            // A piece of no width would divide by zero, so it yields its end value.
            return span > 0.0 ? previousY + (time - previousX) / span * (y - previousY) : y;
        }
        previousX = x;
        previousY = y;
    }
    return v1;
}

// Outlives every call, so GetCurve can return a reference to it when an index is out of range.
const Curve kLinear{};

} // namespace

int FindFrame(const std::vector<float>& frames, float time)
{
    // Finds the first key later than `time` and steps back one. With keys at 0, 1 and 2, a time of
    // 1 gives 2 - 1 = 1; of keys sharing a time, the last one counts.
    const auto after = std::upper_bound(frames.begin(), frames.end(), time);
    return static_cast<int>(after - frames.begin()) - 1;
}

float InterpolateCurve(const Curve& curve, float t0, float v0, float t1, float v1, float time)
{
    // Keys at the same time or out of order hold the first value, which also keeps a zero out of
    // the division below.
    if (curve.kind == Curve::Kind::Stepped || !(t1 > t0))
    {
        return v0;
    }
    if (curve.kind == Curve::Kind::Linear)
    {
        return v0 + (v1 - v0) * (time - t0) / (t1 - t0);
    }
    return static_cast<float>(BezierPiecewise(curve, t0, v0, t1, v1, time));
}

CurveTimeline::CurveTimeline(int frameCount, int valueCount) : mValueCount(std::max(valueCount, 1))
{
    const auto keys = static_cast<std::size_t>(std::max(frameCount, 0));
    frames.resize(keys);
    mValues.resize(keys * static_cast<std::size_t>(mValueCount));
    mCurves.resize(keys * static_cast<std::size_t>(mValueCount));
}

void CurveTimeline::SetFrame(int frame, float time, const float* values)
{
    if (frame < 0 || frame >= GetFrameCount())
    {
        return;
    }
    frames[static_cast<std::size_t>(frame)] = time;
    // Null values set only the time and leave the key's stored values as they were.
    if (values == nullptr)
    {
        return;
    }
    const auto base = static_cast<std::size_t>(frame) * static_cast<std::size_t>(mValueCount);
    std::copy(values, values + mValueCount, mValues.begin() + static_cast<std::ptrdiff_t>(base));
}

float CurveTimeline::GetKeyValue(int frame, int value) const
{
    if (frame < 0 || frame >= GetFrameCount() || value < 0 || value >= mValueCount)
    {
        return 0.0f;
    }
    return mValues[static_cast<std::size_t>(frame * mValueCount + value)];
}

void CurveTimeline::SetCurve(int frame, int value, const Curve& curve)
{
    if (frame < 0 || frame >= GetFrameCount() || value < 0 || value >= mValueCount)
    {
        return;
    }
    mCurves[static_cast<std::size_t>(frame * mValueCount + value)] = curve;
}

const Curve& CurveTimeline::GetCurve(int frame, int value) const
{
    if (frame < 0 || frame >= GetFrameCount() || value < 0 || value >= mValueCount)
    {
        return kLinear;
    }
    return mCurves[static_cast<std::size_t>(frame * mValueCount + value)];
}

float CurveTimeline::GetCurveValue(int value, float time) const
{
    const int count = GetFrameCount();
    if (count == 0 || value < 0 || value >= mValueCount)
    {
        return 0.0f;
    }
    const int frame = FindFrame(frames, time);
    if (frame < 0)
    {
        return GetKeyValue(0, value);
    }
    // The last key has no successor, so this must return before `frame + 1` is read.
    if (frame >= count - 1)
    {
        return GetKeyValue(count - 1, value);
    }
    const auto next = static_cast<std::size_t>(frame + 1);
    return InterpolateCurve(GetCurve(frame, value), frames[static_cast<std::size_t>(frame)],
                            GetKeyValue(frame, value), frames[next], GetKeyValue(frame + 1, value),
                            time);
}

} // namespace spine
