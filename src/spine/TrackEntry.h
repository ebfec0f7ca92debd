#pragma once
#include <cstdint>
#include <limits>
#include <vector>

namespace spine
{

class Animation;
class AnimationState;
class AnimationStateListenerObject;

// One animation played on a track, from when it is queued until disposed.
// Owned by its AnimationState; valid until its Dispose notification.
class TrackEntry
{
public:
    Animation* GetAnimation() const { return mAnimation; }
    int GetTrackIndex() const { return mTrackIndex; }
    TrackEntry* GetNext() const { return mNext; }
    TrackEntry* GetPrevious() const { return mPrevious; }
    TrackEntry* GetMixingFrom() const { return mMixingFrom; }
    TrackEntry* GetMixingTo() const { return mMixingTo; }

    bool GetLoop() const { return mLoop; }
    void SetLoop(bool loop) { mLoop = loop; }
    // Seconds before a queued entry becomes current (from the previous
    // entry's start), or before a current entry starts advancing.
    float GetDelay() const { return mDelay; }
    void SetDelay(float seconds) { mDelay = seconds; }
    float GetTrackTime() const { return mTrackTime; }
    void SetTrackTime(float seconds) { mTrackTime = seconds; }
    float GetTrackEnd() const { return mTrackEnd; }
    void SetTrackEnd(float seconds) { mTrackEnd = seconds; }
    float GetAnimationStart() const { return mAnimationStart; }
    void SetAnimationStart(float seconds) { mAnimationStart = seconds; }
    float GetAnimationEnd() const { return mAnimationEnd; }
    void SetAnimationEnd(float seconds) { mAnimationEnd = seconds; }
    float GetAnimationLast() const { return mAnimationLast; }
    void SetAnimationLast(float seconds);
    // The time in the animation that track time maps to.
    float GetAnimationTime() const;
    float GetTimeScale() const { return mTimeScale; }
    void SetTimeScale(float scale) { mTimeScale = scale; }
    float GetAlpha() const { return mAlpha; }
    void SetAlpha(float alpha) { mAlpha = alpha; }
    float GetMixDuration() const { return mMixDuration; }
    void SetMixDuration(float seconds) { mMixDuration = seconds; }
    float GetMixTime() const { return mMixTime; }
    void SetMixTime(float seconds) { mMixTime = seconds; }
    // True once track time has reached the animation's length.
    bool IsComplete() const;

    // A listener for this entry only, called before the state's listener.
    AnimationStateListenerObject* GetListener() const { return mListener; }
    void SetListener(AnimationStateListenerObject* listener);

private:
    friend class AnimationState;

    AnimationState* mState = nullptr;
    Animation* mAnimation = nullptr;
    int mTrackIndex = 0;
    TrackEntry* mNext = nullptr;
    TrackEntry* mPrevious = nullptr;
    TrackEntry* mMixingFrom = nullptr;
    TrackEntry* mMixingTo = nullptr;
    AnimationStateListenerObject* mListener = nullptr;
    bool mLoop = false;
    float mDelay = 0.0f;
    float mTrackTime = 0.0f;
    float mTrackLast = -1.0f;
    float mNextTrackLast = -1.0f;
    float mTrackEnd = std::numeric_limits<float>::max();
    float mAnimationStart = 0.0f;
    float mAnimationEnd = 0.0f;
    float mAnimationLast = -1.0f;
    float mNextAnimationLast = -1.0f;
    float mTimeScale = 1.0f;
    float mAlpha = 1.0f;
    float mMixDuration = 0.0f;
    float mMixTime = 0.0f;
    float mInterruptAlpha = 1.0f;
    float mTotalAlpha = 0.0f;
    // Per timeline of the animation: how it is blended while mixing, and the
    // later entry whose mix-in fades a held value out.
    std::vector<std::uint8_t> mTimelineModes;
    std::vector<TrackEntry*> mTimelineHoldMix;
};

} // namespace spine
