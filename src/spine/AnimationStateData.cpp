/*
 * Stores how long the change from one animation to another takes to mix, keyed by the ordered pair
 * of animation pointers. The name form of SetMix resolves both names and passes the pointers on.
 */
#include "spine/AnimationStateData.h"

#include "spine/Animation.h"
#include "spine/Log.h"
#include "spine/SkeletonData.h"

namespace spine
{

namespace
{

// Looked up here rather than through SkeletonData so that an unknown name is
// reported once, in this class's words.
const Animation* FindByName(const SkeletonData& data, const std::string& name)
{
    for (const auto& animation : data.animations)
    {
        if (animation && animation->GetName() == name)
        {
            return animation.get();
        }
    }
    Report("AnimationStateData: unknown animation '" + name + "'; mix not set");
    return nullptr;
}

} // namespace

void AnimationStateData::SetMix(const std::string& fromName, const std::string& toName,
                                float seconds)
{
    // Both lookups run before the test, so two unknown names give two reports.
    const Animation* from = FindByName(mSkeletonData, fromName);
    const Animation* to = FindByName(mSkeletonData, toName);
    if (from && to)
    {
        SetMix(from, to, seconds);
    }
}

void AnimationStateData::SetMix(const Animation* from, const Animation* to, float seconds)
{
    if (!from || !to)
    {
        Report("AnimationStateData: SetMix with a null animation; mix not set");
        return;
    }
    // Replaces an earlier value for the pair; setting A to B does not touch B to A.
    mMixes[{from, to}] = seconds;
}

float AnimationStateData::GetMix(const Animation* from, const Animation* to) const
{
    const auto found = mMixes.find({from, to});
    // A stored 0 counts as found and overrides the default.
    return found != mMixes.end() ? found->second : mDefaultMix;
}

void AnimationStateData::Clear()
{
    mMixes.clear();
    mDefaultMix = 0.0f;
}

} // namespace spine
