#include "game/StateMachine.h"

#include "game/State.h"

#include <algorithm>

bool StateMachine::Contains(const State* state) const
{
    return std::find(mStates.begin(), mStates.end(), state) != mStates.end();
}

void StateMachine::AddState(State* state)
{
    if (state == nullptr || Contains(state))
        return;
    state->mMachine = this;
    state->mOwner = mOwner;
    mStates.push_back(state);
}

void StateMachine::ChangeState(State* state)
{
    if (state != nullptr && Contains(state))
        mNext = state;
}

void StateMachine::Update()
{
    // A state's Enter or Update may destroy the script that holds this
    // machine, so the machine is not touched after those calls.
    if (mCurrent == nullptr)
    {
        if (mInitial == nullptr)
            return;
        mCurrent = mNext = mInitial;
        mInitial->InternalEnter();
        return;
    }
    if (mCurrent == mNext)
    {
        mCurrent->InternalUpdate();
        return;
    }
    // The old state's Exit may still redirect the change.
    mCurrent->InternalExit();
    mCurrent = mNext;
    mCurrent->InternalEnter();
}

void StateMachine::Clear()
{
    std::vector<State*>().swap(mStates);
    mCurrent = nullptr;
    mNext = nullptr;
    mInitial = nullptr;
}
