#pragma once
#include <map>
#include <string>
#include <utility>

namespace spine
{

class Animation;
class SkeletonData;

// Mix durations between pairs of animations (one direction each), and the
// default for pairs without one (0).
class AnimationStateData
{
public:
    explicit AnimationStateData(SkeletonData& skeletonData) : mSkeletonData(skeletonData) {}

    SkeletonData& GetSkeletonData() const { return mSkeletonData; }
    float GetDefaultMix() const { return mDefaultMix; }
    void SetDefaultMix(float seconds) { mDefaultMix = seconds; }

    // Unknown names report and change nothing.
    void SetMix(const std::string& fromName, const std::string& toName, float seconds);
    void SetMix(const Animation* from, const Animation* to, float seconds);
    float GetMix(const Animation* from, const Animation* to) const;
    void Clear();

private:
    SkeletonData& mSkeletonData;
    float mDefaultMix = 0.0f;
    std::map<std::pair<const Animation*, const Animation*>, float> mMixes;
};

} // namespace spine
