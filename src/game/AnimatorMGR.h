#pragma once
#include "core/ISystem.h"

// Drives the game's scripts: one list ticked in the game step, one updated
// every frame of play mode, paused or not.
class AnimatorMGR : public ISystem
{
public:
    ZENTRIK_TYPE(AnimatorMGR, ISystem)
    ZENTRIK_SYSTEM(AnimatorMGR)

    // Registers the creators of every script type.
    bool Initialize() override;
    // Ticks the scripts of the game step.
    void Update() override;
    // Updates the scripts that run even while paused.
    void TickAlways();
};
