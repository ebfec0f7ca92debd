#pragma once
#include "game/Animator.h"

// Lets the player skip a splash or transition: on Space, Return, Escape, a
// mouse button or the pad's A or Start, ends the running Logo at once, or
// else starts an AntiLogo over, or else starts a Warper's fade-in at once.
class Skipper : public Animator
{
public:
    ZENTRIK_TYPE(Skipper, Animator)

    void Initialize() override { RegisterSelf(); }
    void Update() override;
};
