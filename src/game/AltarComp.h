#pragma once
#include "game/Animator.h"

// The altar: an arm target ("Target", "Altar") whose hit ends the level; the
// player's arm states do the ending. It is listed with the script manager but
// has no per-step work.
class AltarComp : public Animator
{
public:
    ZENTRIK_TYPE(AltarComp, Animator)

    // Tags the owner (each tag only when it lacks it) and joins the ticked
    // list.
    void Initialize() override;
    // The editor panel: "Altar" and its remove button, which records the removal for
    // undo.
    void Inspect() override;
};
