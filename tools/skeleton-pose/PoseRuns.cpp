/*
 * Records the setup pose and fixed-time samples of every animation for one skin. RecordRun builds
 * a single skeleton, sets the skin and passes that skeleton to SampleAnimation for each animation
 * in turn. Since the skeleton is shared, each sample must reset it to the setup pose before
 * applying, or values left by the previous sample would show through.
 */
#include "PoseRuns.h"

#include "PoseRecord.h"

#include "spine/Animation.h"
#include "spine/Event.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonData.h"
#include "spine/Skin.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace posetool
{

namespace
{

// The largest float not above `time`. Key times are floats, so a key is at
// or before the float exactly when it is at or before `time`: sampling at
// 0.1 must not reach a key stored at 0.1f, which lies just above it.
float FloatAtOrBelow(double time)
{
    auto rounded = static_cast<float>(time);
    // For 0.1 the cast gives about 0.1000000015, so one step down gives about 0.0999999940. A time
    // such as 0.25 is exact and stays.
    if (static_cast<double>(rounded) > time)
        rounded = std::nextafter(rounded, -std::numeric_limits<float>::infinity());
    return rounded;
}

Json SampleAnimation(spine::Skeleton& skeleton, const spine::Animation& animation)
{
    const double duration = animation.GetDuration();
    Json samples = Json::array();
    for (const SampleTime& sample : SampleTimes(duration))
    {
        const float time = FloatAtOrBelow(sample.time);
        std::vector<spine::Event*> events;
        // The order matters: reset, apply the animation, then update the world transforms that
        // RecordPose reads. The collected events are not recorded.
        skeleton.SetToSetupPose();
        animation.Apply(skeleton, time, time, false, &events, 1.0f, spine::MixBlend::Setup,
                        spine::MixDirection::In);
        skeleton.UpdateWorldTransform();
        samples.push_back(Json{{"time", sample.time},
                               {"requested", sample.requested},
                               {"pose", RecordPose(skeleton, false)}});
    }
    return Json{{"duration", duration}, {"samples", std::move(samples)}};
}

} // namespace

std::vector<SampleTime> SampleTimes(double duration)
{
    const double end = std::isfinite(duration) && duration > 0.0 ? duration : 0.0;
    const Json requests[] = {0, 0.1, 0.25, 0.5, "duration"};
    std::vector<SampleTime> times;
    for (const Json& request : requests)
    {
        // For a duration of 0.2 the samples are 0, 0.1 and 0.2, the last one listing 0.25, 0.5 and
        // "duration". The exact comparison below works because clamped requests all take the value
        // of end itself.
        const double time = request.is_string() ? end : std::clamp(request.get<double>(), 0.0, end);
        auto same = std::find_if(times.begin(), times.end(),
                                 [time](const SampleTime& sample) { return sample.time == time; });
        if (same == times.end())
            same = times.insert(times.end(), SampleTime{time, Json::array()});
        same->requested.push_back(request);
    }
    return times;
}

Json RecordRun(spine::SkeletonData& data, spine::Skin* skin)
{
    spine::Skeleton skeleton(data);
    if (skin != nullptr)
        skeleton.SetSkin(skin);
    skeleton.SetToSetupPose();
    skeleton.UpdateWorldTransform();

    Json run = Json::object();
    run["skin"] = skin ? Json(skin->GetName()) : Json();
    // UVs are written only with the setup pose; the samples leave them out.
    run["setup"] = RecordPose(skeleton, true);
    Json animations = Json::object();
    for (const auto& animation : data.GetAnimations())
    {
        if (animation)
            animations[animation->GetName()] = SampleAnimation(skeleton, *animation);
    }
    run["animations"] = std::move(animations);
    return run;
}

} // namespace posetool
