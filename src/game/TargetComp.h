#pragma once
#include "game/Animator.h"

// Makes its object a hook target: the tag "Target" is what the aiming
// search looks for. It has no per-step work and never joins the script
// lists.
class TargetComp : public Animator
{
public:
    ZENTRIK_TYPE(TargetComp, Animator)

    // Tags the owner "Target" when it is not tagged so already.
    void Initialize() override;
    // The editor panel: "TargetComponent" and its remove button, which records the removal for
    // undo.
    void Inspect() override;
};
