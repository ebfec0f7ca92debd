#include "game/AnimatorMGR.h"

// No script type exists yet, so there is nothing to register or tick.
bool AnimatorMGR::Initialize()
{
    return true;
}

void AnimatorMGR::Update() {}

void AnimatorMGR::TickAlways() {}
