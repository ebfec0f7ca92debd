#pragma once
#include "game/Animator.h"

// The controls screen: after A, Return or Space, spawns the fade to the
// first level on every game step until that level replaces this one.
class PressA : public Animator
{
public:
    ZENTRIK_TYPE(PressA, Animator)

    void Initialize() override { RegisterSelf(); }
    void Update() override;
    // Draws nothing.
    void Inspect() override;

    bool mPressed = false; // never cleared: the level change ends the screen
};
