/*
 * Plays animations on numbered tracks: the public calls check their arguments, look names up and
 * hand the work to Impl, which keeps the entries and mixes them. Update moves time forward, and
 * Apply poses the skeleton from the entries that are current. Calls that change or run tracks
 * finish with Drain, so notifications go out after the track work. State and listeners also list
 * each other, and both lists are edited together.
 */
#include "spine/AnimationState.h"

#include "AnimationStateImpl.h"
#include "spine/Animation.h"
#include "spine/AnimationStateData.h"
#include "spine/Log.h"
#include "spine/SkeletonData.h"

#include <algorithm>
#include <string>

namespace spine
{

namespace
{

// Far more tracks than any rig uses; a larger index is a caller's mistake,
// and growing the track list to it would be.
constexpr int kMaxTrackIndex = 1000;

bool ValidTrack(int trackIndex)
{
    // Indexes 0 to 1000 pass; -1 and 1001 are reported and refused.
    if (trackIndex < 0 || trackIndex > kMaxTrackIndex)
    {
        Report("AnimationState: track index " + std::to_string(trackIndex) + " out of range (0.." +
               std::to_string(kMaxTrackIndex) + ")");
        return false;
    }
    return true;
}

Animation* FindAnimation(const AnimationStateData& data, const std::string& name)
{
    for (const auto& animation : data.GetSkeletonData().animations)
    {
        if (animation && animation->GetName() == name)
        {
            return animation.get();
        }
    }
    Report("AnimationState: unknown animation '" + name + "'");
    return nullptr;
}

bool ValidAnimation(const Animation* animation)
{
    if (!animation)
    {
        Report("AnimationState: null animation");
        return false;
    }
    return true;
}

} // namespace

Animation* EmptyAnimation()
{
    // One shared instance without timelines: applying it sets nothing, and its address is the same
    // for every state.
    static Animation empty("<empty>", {}, 0.0f);
    return &empty;
}

AnimationState::AnimationState(AnimationStateData& data)
    : mData(data), mImpl(std::make_unique<Impl>(*this))
{
}

AnimationState::~AnimationState()
{
    // A listener may destroy the state from inside Drain; clearing this flag lets the running
    // Drain notice.
    if (mImpl->alive)
    {
        *mImpl->alive = false;
    }
    for (AnimationStateListenerObject* listener : mImpl->listeners)
    {
        auto& states = listener->mStates;
        states.erase(std::remove(states.begin(), states.end(), this), states.end());
    }
}

void AnimationState::Update(float delta)
{
    delta *= mTimeScale;
    for (int i = 0; i < static_cast<int>(mTracks.size()); ++i)
    {
        // Notifications raised here wait for Drain; delivering them inside the loop would let a
        // listener change mTracks midway.
        mImpl->UpdateTrack(i, delta);
    }
    mImpl->Drain();
}

bool AnimationState::Apply(Skeleton& skeleton)
{
    // Blend modes depend on which entries are on the tracks, so stale ones are recomputed before
    // any track is applied.
    if (mImpl->modesDirty)
    {
        mImpl->ComputeModes();
    }
    bool applied = false;
    for (int i = 0; i < static_cast<int>(mTracks.size()); ++i)
    {
        TrackEntry* current = mTracks[static_cast<std::size_t>(i)];
        // An entry still waiting out its delay does not count: a lone track with 0.2 left poses
        // nothing and the result is false.
        if (!current || current->mDelay > 0.0f)
        {
            continue;
        }
        applied = true;
        mImpl->ApplyTrack(i, *current, skeleton);
    }
    mImpl->Drain();
    return applied;
}

TrackEntry* AnimationState::SetAnimation(int trackIndex, const std::string& animationName,
                                         bool loop)
{
    // Checked before the lookup, so a bad index is the only thing reported.
    if (!ValidTrack(trackIndex))
    {
        return nullptr;
    }
    Animation* animation = FindAnimation(mData, animationName);
    return animation ? SetAnimation(trackIndex, animation, loop) : nullptr;
}

TrackEntry* AnimationState::SetAnimation(int trackIndex, Animation* animation, bool loop)
{
    if (!ValidTrack(trackIndex) || !ValidAnimation(animation))
    {
        return nullptr;
    }
    TrackEntry* entry = mImpl->Set(trackIndex, animation, loop);
    mImpl->Drain();
    return entry;
}

TrackEntry* AnimationState::AddAnimation(int trackIndex, const std::string& animationName,
                                         bool loop, float delay)
{
    if (!ValidTrack(trackIndex))
    {
        return nullptr;
    }
    Animation* animation = FindAnimation(mData, animationName);
    return animation ? AddAnimation(trackIndex, animation, loop, delay) : nullptr;
}

TrackEntry* AnimationState::AddAnimation(int trackIndex, Animation* animation, bool loop,
                                         float delay)
{
    if (!ValidTrack(trackIndex) || !ValidAnimation(animation))
    {
        return nullptr;
    }
    // nullopt leaves the mix duration to Add, while AddEmptyAnimation passes its own.
    TrackEntry* entry = mImpl->Add(trackIndex, animation, loop, delay, std::nullopt);
    mImpl->Drain();
    return entry;
}

TrackEntry* AnimationState::SetEmptyAnimation(int trackIndex, float mixDuration)
{
    if (!ValidTrack(trackIndex))
    {
        return nullptr;
    }
    mImpl->SetEmpty(trackIndex, mixDuration);
    // Read before Drain, because a listener called there may put another entry on the track.
    TrackEntry* entry = GetCurrent(trackIndex);
    mImpl->Drain();
    return entry;
}

TrackEntry* AnimationState::AddEmptyAnimation(int trackIndex, float mixDuration, float delay)
{
    if (!ValidTrack(trackIndex))
    {
        return nullptr;
    }
    TrackEntry* entry = mImpl->Add(trackIndex, EmptyAnimation(), false, delay, mixDuration);
    mImpl->Drain();
    return entry;
}

void AnimationState::SetEmptyAnimations(float mixDuration)
{
    for (int i = 0; i < static_cast<int>(mTracks.size()); ++i)
    {
        if (mTracks[static_cast<std::size_t>(i)])
        {
            mImpl->SetEmpty(i, mixDuration);
        }
    }
    mImpl->Drain();
}

void AnimationState::ClearTrack(int trackIndex)
{
    if (!ValidTrack(trackIndex))
    {
        return;
    }
    mImpl->Clear(trackIndex);
    mImpl->Drain();
}

void AnimationState::ClearTracks()
{
    for (int i = 0; i < static_cast<int>(mTracks.size()); ++i)
    {
        mImpl->Clear(i);
    }
    // Emptied before Drain, so that a track set by a listener during delivery is not wiped.
    mTracks.clear();
    mImpl->Drain();
}

TrackEntry* AnimationState::GetCurrent(int trackIndex) const
{
    if (!ValidTrack(trackIndex))
    {
        return nullptr;
    }
    const auto index = static_cast<std::size_t>(trackIndex);
    // A valid index can lie past the end of the list: with 2 tracks, index 5 gives null.
    return index < mTracks.size() ? mTracks[index] : nullptr;
}

void AnimationState::SetListener(AnimationStateListenerObject* listener)
{
    // The former listener stays registered, since entries may still hold it.
    mListener = listener;
    RegisterListener(listener);
}

void AnimationState::RegisterListener(AnimationStateListenerObject* listener)
{
    if (!listener)
    {
        return;
    }
    auto& known = mImpl->listeners;
    // Registering twice would list this state twice in the listener; the check keeps one link on
    // each side.
    if (std::find(known.begin(), known.end(), listener) == known.end())
    {
        known.push_back(listener);
        listener->mStates.push_back(this);
    }
}

void AnimationState::ForgetListener(AnimationStateListenerObject* listener)
{
    if (!listener)
    {
        return;
    }
    if (mListener == listener)
    {
        mListener = nullptr;
    }
    // Walks every entry rather than mTracks, which holds just the current ones; queued or mixing
    // entries may name the listener too.
    for (const auto& entry : mImpl->entries)
    {
        if (entry->mListener == listener)
        {
            entry->mListener = nullptr;
        }
    }
    auto& known = mImpl->listeners;
    known.erase(std::remove(known.begin(), known.end(), listener), known.end());
    auto& states = listener->mStates;
    states.erase(std::remove(states.begin(), states.end(), this), states.end());
}

} // namespace spine
