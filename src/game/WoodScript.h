#pragma once
#include "game/Animator.h"

// Marks its object as wood (tag "WOOD"). It joins no list: it has no
// per-step work.
class WoodScript : public Animator
{
public:
    ZENTRIK_TYPE(WoodScript, Animator)

    // Tags the owner "WOOD" (only when it lacks the tag).
    void Initialize() override;
    // The editor panel: "Wood Script" and its remove button, which records the removal for undo.
    void Inspect() override;
};
