#pragma once
#include "spine/AnimationStateListener.h"
#include "spine/TrackEntry.h"

#include <memory>
#include <string>
#include <vector>

namespace spine
{

class Animation;
class AnimationStateData;
class Event;
class Skeleton;

// Tracks of animations applied in index order, each a current entry and a
// queue, with mixing between consecutive entries. Notifications raised while
// updating or applying are delivered at the end of that call, in order;
// listeners may call the state back.
class AnimationState
{
public:
    explicit AnimationState(AnimationStateData& data);
    // Frees every entry without notifying anyone.
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // Advances every track by delta * time scale.
    void Update(float delta);
    // Poses the skeleton; false when no track had an entry.
    bool Apply(Skeleton& skeleton);

    // Makes the animation current on the track and drops what was queued.
    // Unknown names or a null animation report once and give null.
    TrackEntry* SetAnimation(int trackIndex, const std::string& animationName, bool loop);
    TrackEntry* SetAnimation(int trackIndex, Animation* animation, bool loop);
    // Queues behind the track's last entry. delay > 0: seconds from the
    // previous entry's start; delay <= 0: from the previous entry's end
    // (its next loop end when looping) minus the mix, plus delay.
    TrackEntry* AddAnimation(int trackIndex, const std::string& animationName, bool loop,
                             float delay);
    TrackEntry* AddAnimation(int trackIndex, Animation* animation, bool loop, float delay);
    // Mix back to the setup pose over `mixDuration`.
    TrackEntry* SetEmptyAnimation(int trackIndex, float mixDuration);
    TrackEntry* AddEmptyAnimation(int trackIndex, float mixDuration, float delay);
    void SetEmptyAnimations(float mixDuration);

    // Removes the track's entries and leaves the pose as it is.
    void ClearTrack(int trackIndex);
    void ClearTracks();

    // Null when the track is empty or out of range.
    TrackEntry* GetCurrent(int trackIndex) const;
    // Current entries by track index (null for empty tracks).
    const std::vector<TrackEntry*>& GetTracks() const { return mTracks; }

    float GetTimeScale() const { return mTimeScale; }
    void SetTimeScale(float scale) { mTimeScale = scale; }
    AnimationStateData& GetData() const { return mData; }

    AnimationStateListenerObject* GetListener() const { return mListener; }
    // Null removes the listener.
    void SetListener(AnimationStateListenerObject* listener);

    // Implementation detail shared with the listener and entries.
    void ForgetListener(AnimationStateListenerObject* listener);

private:
    // Entries register the listeners they are given, so that those forget
    // this state when it goes.
    friend class TrackEntry;
    void RegisterListener(AnimationStateListenerObject* listener);

    struct Impl;
    AnimationStateData& mData;
    std::vector<TrackEntry*> mTracks;
    float mTimeScale = 1.0f;
    AnimationStateListenerObject* mListener = nullptr;
    std::unique_ptr<Impl> mImpl;
};

} // namespace spine
