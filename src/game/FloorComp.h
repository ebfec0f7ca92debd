#pragma once
#include "game/Animator.h"

// Marks the ground the player stands on with the tag "Floor". It has no
// per-step work and never joins the script lists.
class FloorComp : public Animator
{
public:
    ZENTRIK_TYPE(FloorComp, Animator)

    // Tags the owner "Floor" when it is not tagged so already.
    void Initialize() override;
    // The editor panel: "FloorComponent" and its remove button, which records the removal for undo.
    void Inspect() override;
};
