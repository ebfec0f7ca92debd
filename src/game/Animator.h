#pragma once
#include "core/IComp.h"
#include "game/StateMachine.h"

#include <memory>
#include <vector>

// Never defined: see Animator::RegisteredParent.
struct AnimatorHasNoRecordOfItsOwn;

// Base of every script. A script runs while it is listed with AnimatorMGR: it
// joins a list in its Initialize and leaves it in its Shutdown; a script whose
// Initialize registers nowhere never runs.
//
// Scripts declare ZENTRIK_TYPE(TheScript, Animator). "Animator" itself is only
// ever the parent name of their records and has no parent link of its own, so
// nothing may ask for Animator's own record (GetTypeRecord<Animator>, and with
// it GetComponent<Animator>): that would register it under a parent. The
// undefined type below turns such a use into a compile error.
struct Animator : public IComp
{
    using RegisteredParent = AnimatorHasNoRecordOfItsOwn;

    Animator() = default;
    // Clears the state machines. Shutdown unregisters; a script freed while
    // still listed (never shut down) is dropped from the manager's lists here
    // so that it is not ticked after it is gone.
    ~Animator() override;
    // Scripts are never copied or cloned.
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;

    // Each script class answers its own record.
    TypeRecord* GetType() const override = 0;

    // Joins the ticked list (no presence test: twice means ticked twice per
    // step) and adds one empty state machine owned by this script.
    void Initialize() override;
    // Steps every state machine in order.
    void Update() override;
    // Leaves the ticked list.
    void Shutdown() override;
    std::unique_ptr<IComp> Clone() const override { return nullptr; }
    // The panel of scripts without one of their own: "Animator" and its
    // remove button, which records the removal for undo.
    void Inspect() override;

    // What AnimatorMGR runs once per game step: Update, then true.
    virtual bool Tick();

    // The Initialize of scripts that only need ticking: joins the ticked list
    // unless already in it.
    void RegisterSelf();

    std::vector<StateMachine> mStateMachines; // stepped by the default Update

protected:
    // What the panels' remove buttons do: leave the ticked list and the
    // owner (the script stays alive until the editor frame ends, so the panel
    // that pressed the button returns at once). The first records the
    // removal for undo beforehand.
    void RemoveRecorded();
    void RemoveUnrecorded();
    // The recorded removal that ends in the script's own Shutdown instead.
    void RemoveRecordedAndShutDown();
};
