/*
 * Updates mTime before calling the overridable Enter and Update.
 */
#include "game/State.h"

void State::InternalEnter()
{
    mTime = 0.0f;
    Enter();
}

void State::InternalExit()
{
    Exit();
}

void State::InternalUpdate()
{
    mTime += kTimeStep;
    Update();
}
