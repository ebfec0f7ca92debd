#pragma once
#include "game/Animator.h"

// A breakable jar. It breaks once, when the player comes within its width or
// the arm hits it: the picture turns to the broken jar, a breaking sound is
// spawned at it and its noise source (the owner's GameplaySound) is
// activated. The next level load builds it whole again.
class VasijaComp : public Animator
{
public:
    ZENTRIK_TYPE(VasijaComp, Animator)

    // Tags the owner "Target" and "Vasija" and joins the ticked list.
    void Initialize() override;
    // Each game step: breaks when the player (the first object with a
    // MovementStates) stands within the owner's local scale x of it.
    void Update() override;
    // The editor panel: "Vasija Comp Script" and its remove button, which records the
    // removal for undo.
    void Inspect() override;

    // Once: takes the tags "Vasija" and "Target" away (the arm no longer aims
    // at it), activates the owner's GameplaySound, shows
    // "Data/Sprites/Jar_Broken.png" by day and night and spawns
    // "VasijaSound.json" at the jar at the effects level. Nothing when
    // already broken.
    void Break();

    bool Broken = false; // set by the first Break
};
