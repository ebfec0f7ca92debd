#pragma once
#include <vector>

class State;
class ZGameObject;
struct Animator;

// Runs one State at a time. A requested change takes effect at the next
// Update: the old state exits and the new one enters in that step, and the new
// state's first Update comes one step later. A plain value: the states belong
// to whoever holds the machine, which only points at them.
class StateMachine
{
public:
    // Adds `state` (null and states already added are ignored) and hands it
    // this machine and its owner. Identity decides, not the state's name.
    void AddState(State* state);
    // Requests `state` for the next Update; ignored unless it was added.
    void ChangeState(State* state);
    // One step: enters mInitial on the first step (nothing while it is null),
    // performs a pending change, or else updates the current state.
    void Update();
    // Forgets every state and frees the list; the states are not touched.
    void Clear();

    ZGameObject* mObject = nullptr; // the object the states act on; never read here
    std::vector<State*> mStates;    // in order of addition, not owned
    Animator* mOwner = nullptr;     // handed to each state on AddState
    State* mCurrent = nullptr;      // null until the first step with mInitial set
    State* mNext = nullptr;         // equals mCurrent while no change is pending
    State* mInitial = nullptr;      // entered at the first step; set by the owner

private:
    bool Contains(const State* state) const;
};
