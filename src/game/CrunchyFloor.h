#pragma once
#include "game/Animator.h"

// Marks a floor that crunches underfoot with the tags "FloorComp" and
// "CrunchyFloor". It is listed with the script manager but has no per-step
// work.
class CrunchyFloor : public Animator
{
public:
    ZENTRIK_TYPE(CrunchyFloor, Animator)

    // Tags the owner (each tag only when it lacks it) and joins the ticked
    // list.
    void Initialize() override;
    // The editor panel: "CrunchyFloor Script" and its remove button, which records the removal for
    // undo.
    void Inspect() override;
};
