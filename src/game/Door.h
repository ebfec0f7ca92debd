#pragma once
#include "game/Animator.h"

// Marks its object as a door: patrolling enemies that reach it stop to go in
// and come out again. It has no behaviour of its own; it keeps the default
// script steps (one empty state machine, stepped every game step).
class Door : public Animator
{
public:
    ZENTRIK_TYPE(Door, Animator)

    // The editor panel: "Door" and its remove button, which records the removal for undo.
    void Inspect() override;
};
