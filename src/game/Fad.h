#pragma once
#include "game/AntiLogo.h"

// A title card: runs backwards like an AntiLogo but stops once its picture
// has faded out and waits, showing what lies below, for any key or pad
// button, which asks for the level change.
class Fad : public AntiLogo
{
public:
    ZENTRIK_TYPE(Fad, AntiLogo)

    // G key; the countdown until held; then any key or pad button.
    void Update() override;

    bool mHeld = false; // the countdown stopped in the covered phase
};
