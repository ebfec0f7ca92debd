#pragma once
#include "game/Logo.h"

// Runs the Logo timeline backwards from its end: shows its picture at once,
// fades it out, hides it, fades it in again and holds it, then asks for the
// level change when its countdown reaches 0.
class AntiLogo : public Logo
{
public:
    ZENTRIK_TYPE(AntiLogo, Logo)

    // The countdown starts from the default end time; times read later from a
    // file leave it as it is.
    AntiLogo() : mCountdown(mFadeOutEnd) {}

    // G key, then the countdown on |mCountdown| while mLogoRunning; from 0 on,
    // the level change on every step.
    void Update() override;

    float mCountdown; // seconds left on the backward timeline
};
