/*
 * Maps an entry's track time to animation time, tells when it is complete and registers its
 * listener.
 */
#include "spine/TrackEntry.h"

#include "spine/AnimationState.h"

#include <algorithm>
#include <cmath>

namespace spine
{

void TrackEntry::SetAnimationLast(float seconds)
{
    mAnimationLast = seconds;
    mNextAnimationLast = seconds;
}

float TrackEntry::GetAnimationTime() const
{
    if (mLoop)
    {
        const float duration = mAnimationEnd - mAnimationStart;
        // Start 1, end 3 and track time 5 give 2; a zero length would make fmod return NaN.
        if (duration > 0.0f)
        {
            return mAnimationStart + std::fmod(mTrackTime, duration);
        }
        return mAnimationStart;
    }
    return std::min(mAnimationStart + mTrackTime, mAnimationEnd);
}

bool TrackEntry::IsComplete() const
{
    return mTrackTime >= mAnimationEnd - mAnimationStart;
}

void TrackEntry::SetListener(AnimationStateListenerObject* listener)
{
    mListener = listener;
    // Passing null only drops the entry's listener.
    if (listener && mState)
    {
        mState->RegisterListener(listener);
    }
}

} // namespace spine
