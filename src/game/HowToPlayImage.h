#pragma once
#include "game/OptComp.h"

// The how-to-play picture: shown while gHowToPlayShown, closed by A, Return
// or Escape. Updated on every play-mode pass, paused or not.
class HowToPlayImage : public OptComp
{
public:
    ZENTRIK_TYPE(HowToPlayImage, OptComp)

    // Joins AnimatorMGR's always list (no presence test).
    void Initialize() override;
    // The close test, then the owner's own sprite shows the flag.
    void Update() override;
    // Leaves the always list.
    void Shutdown() override;
};
