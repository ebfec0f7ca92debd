#pragma once
#include "game/Logo.h"

// A transition fade: like a Logo, but asks for the level change as soon as
// the picture covers the screen, and runs its timeline on to the end.
class Warper : public Logo
{
public:
    ZENTRIK_TYPE(Warper, Logo)

    // G key, then the timeline on |mTimer| while mLogoRunning; the level
    // change on every step of the covered phase.
    void Update() override;
};
