#pragma once
#include <string>

class StateMachine;
struct Animator;

// One state of a StateMachine. Subclasses override Enter, Exit and Update; the
// machine calls only the Internal operations, which keep the clock.
class State
{
public:
    // The clock's step per update: the clock counts updates, not measured
    // time, so a state's timing does not depend on the frame rate.
    static constexpr float kTimeStep = 1.0f / 60.0f;

    virtual ~State() = default;

    virtual void Enter() {}
    virtual void Exit() {}
    // Takes no frame time: a state that needs it reads the frame rate
    // controller.
    virtual void Update() {}

    // Restarts the clock, then Enter.
    virtual void InternalEnter();
    virtual void InternalExit();
    // Advances the clock by kTimeStep, then Update.
    virtual void InternalUpdate();

    std::string mName = "unnamed";
    StateMachine* mMachine = nullptr; // set when added to a machine
    Animator* mOwner = nullptr;       // the machine's owner at the time it was added
    float mTime = 0.0f;               // seconds in the current visit, in steps of kTimeStep
};
