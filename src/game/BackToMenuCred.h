#pragma once
#include "game/Animator.h"

// The credits screen: once its owner has scrolled above y 280, spawns the
// fade back to the main menu on every game step until the level changes.
class BackToMenuCred : public Animator
{
public:
    ZENTRIK_TYPE(BackToMenuCred, Animator)

    static constexpr float kEndY = 280.0f; // world y past the last line

    void Initialize() override { RegisterSelf(); }
    void Update() override;
    // The editor panel: only the text "Back to menu" (no remove button).
    void Inspect() override;
};
