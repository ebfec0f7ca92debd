// Key times and the curves between keys, in the 4.x and the 3.8 forms.
#include "spine/CurveTimeline.h"
#include "spine/SkeletonJsonParts.h"

namespace spine::jsonread
{

namespace
{

// Normalised handles (shares of the time and of the value change) serving
// every value of the key.
void SetNormalisedCurve(CurveTimeline& timeline, int frame, const float handles[4], float t0,
                        const float* v0, float t1, const float* v1)
{
    // Example: from time 1 to 3 and value 10 to 20, the handles 0.25, 0, 0.75, 1 become cx1 1.5,
    // cy1 10, cx2 2.5 and cy2 20.
    const float span = t1 - t0;
    for (int value = 0; value < timeline.GetValueCount(); ++value)
    {
        // Each value has its own change, so the same shares give different cy values; where a
        // value does not change, both cy equal v0 and its curve is flat.
        const float change = v1[value] - v0[value];
        Curve curve;
        curve.kind = Curve::Kind::Bezier;
        curve.cx1 = t0 + handles[0] * span;
        curve.cy1 = v0[value] + handles[1] * change;
        curve.cx2 = t0 + handles[2] * span;
        curve.cy2 = v0[value] + handles[3] * change;
        timeline.SetCurve(frame, value, curve);
    }
}

// Too few numbers are an error, while extra ones are ignored: with 4 needed, an array of 8 gives
// its first 4.
std::vector<float> CurveNumbers(const Json& curve, std::size_t needed, const std::string& where)
{
    if (curve.size() < needed)
        Fail(where, "expected " + std::to_string(needed) + " curve numbers, got " +
                        std::to_string(curve.size()));
    std::vector<float> numbers;
    numbers.reserve(needed);
    for (std::size_t i = 0; i < needed; ++i)
        numbers.push_back(ToFloat(curve[i], where));
    return numbers;
}

} // namespace

float ReadKeyTime(const Json& key, float previous, const std::string& where)
{
    const float time = GetFloat(key, "time", 0.0f, where);
    // Equal times are allowed. As a missing time reads as 0, a key without one fails when it
    // follows a key at 0.5.
    if (time < previous)
        Fail(Child(where, "time"), "key times must not decrease");
    return time;
}

void ReadCurve(const Json& key, CurveTimeline& timeline, int frame, float t0, const float* v0,
               float t1, const float* v1, float cyScale, const ReadContext& context,
               const std::string& where)
{
    const Json* curve = Find(key, "curve");
    if (curve == nullptr)
        return; // linear
    const std::string curveWhere = Child(where, "curve");
    const int valueCount = timeline.GetValueCount();
    if (curve->is_string())
    {
        if (curve->get<std::string>() != "stepped")
            Fail(curveWhere, "unknown curve \"" + curve->get<std::string>() + "\"");
        Curve stepped;
        stepped.kind = Curve::Kind::Stepped;
        for (int value = 0; value < valueCount; ++value)
            timeline.SetCurve(frame, value, stepped);
        return;
    }
    if (curve->is_number())
    {
        // 3.8: "curve" is cx1, then c2 = cy1, c3 = cx2, c4 = cy2.
        const float handles[4] = {ToFloat(*curve, curveWhere), GetFloat(key, "c2", 0.0f, where),
                                  GetFloat(key, "c3", 1.0f, where),
                                  GetFloat(key, "c4", 1.0f, where)};
        SetNormalisedCurve(timeline, frame, handles, t0, v0, t1, v1);
        return;
    }
    if (!curve->is_array())
        Fail(curveWhere, "expected \"stepped\", a number or an array");
    // The flag has to decide, because four numbers for a timeline with one value look the same in
    // both forms. The normalised form takes its units from v0 and v1, so cyScale is not applied.
    if (context.legacyCurveArrays)
    {
        const std::vector<float> handles = CurveNumbers(*curve, 4, curveWhere);
        SetNormalisedCurve(timeline, frame, handles.data(), t0, v0, t1, v1);
        return;
    }
    const std::vector<float> numbers =
        CurveNumbers(*curve, static_cast<std::size_t>(valueCount) * 4, curveWhere);
    // The numbers lie value after value: a timeline with two values needs 8, and the second uses
    // numbers 4 to 7.
    for (int value = 0; value < valueCount; ++value)
    {
        const float* handles = numbers.data() + static_cast<std::size_t>(value) * 4;
        Curve bezier;
        bezier.kind = Curve::Kind::Bezier;
        bezier.cx1 = handles[0];
        // Only cy is multiplied, as cx is a time. With a cyScale of 0.5, a cy of 40 becomes 20.
        bezier.cy1 = handles[1] * cyScale;
        bezier.cx2 = handles[2];
        bezier.cy2 = handles[3] * cyScale;
        timeline.SetCurve(frame, value, bezier);
    }
}

} // namespace spine::jsonread
