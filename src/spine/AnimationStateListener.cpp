#include "spine/AnimationStateListener.h"

#include "spine/AnimationState.h"

namespace spine
{

AnimationStateListenerObject::~AnimationStateListenerObject()
{
    // ForgetListener takes the state off mStates, so walk a copy.
    const std::vector<AnimationState*> states = mStates;
    for (AnimationState* state : states)
    {
        state->ForgetListener(this);
    }
}

} // namespace spine
