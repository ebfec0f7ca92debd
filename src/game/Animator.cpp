/*
 * Runs the state machines a script holds and ties the script to AnimatorMGR from Initialize until
 * its removal or destruction.
 */
#include "game/Animator.h"

#include "editor/ComponentPanel.h"
#include "editor/Editor.h"
#include "game/AnimatorMGR.h"

Animator::~Animator()
{
    for (StateMachine& machine : mStateMachines)
        machine.Clear();
    AnimatorMGR::GetInstance()->Forget(this);
}

void Animator::Initialize()
{
    // Each call adds another list entry and another machine. Aiming and AltarComp override this
    // without calling it, so they start with no machine.
    AnimatorMGR::GetInstance()->mTickedList.push_back(this);
    StateMachine& machine = mStateMachines.emplace_back();
    machine.mOwner = this;
}

void Animator::Update()
{
    // By index: a state may add a machine to this script while it runs.
    for (std::size_t i = 0; i < mStateMachines.size(); ++i)
        mStateMachines[i].Update();
}

void Animator::Shutdown()
{
    AnimatorMGR::GetInstance()->Unregister(this);
}

bool Animator::Tick()
{
    Update();
    return true;
}

void Animator::RegisterSelf()
{
    AnimatorMGR::GetInstance()->Register(this);
}

void Animator::Inspect()
{
    if (PanelHeader("Animator", "Remove Animator"))
        RemoveRecordedAndShutDown();
}

void Animator::RemoveRecorded()
{
    // The undo record is made first, while the component still sits on its owner.
    PushRemoveComponentUndo(this);
    RemoveUnrecorded();
}

void Animator::RemoveUnrecorded()
{
    AnimatorMGR::GetInstance()->Unregister(this);
    TakeOffOwner(*this);
}

void Animator::RemoveRecordedAndShutDown()
{
    ::RemoveRecordedAndShutDown(*this);
}
