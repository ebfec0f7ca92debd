#pragma once
#include "JsonOut.h"

#include <string>
#include <vector>

namespace spine
{
class Animation;
class SkeletonData;
class Skin;
} // namespace spine

namespace posetool
{

// One requested sample time after clamping; requests that clamp to the same
// time share a sample and are all listed in `requested`.
struct SampleTime
{
    double time = 0.0;
    Json requested = Json::array();
};

// 0, 0.1, 0.25, 0.5 and the duration, clamped to [0, duration] and merged.
std::vector<SampleTime> SampleTimes(double duration);

// A run with `skin` set (null: none, so only the default skin resolves): the
// setup pose with UVs, then every animation at its sample times, each applied
// over the setup pose.
Json RecordRun(spine::SkeletonData& data, spine::Skin* skin);

} // namespace posetool
