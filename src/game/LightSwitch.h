#pragma once
#include "game/Animator.h"

// Marks its object as a light switch (tag "Switch") and, with IsTarget, as
// an aiming target (tag "Target"). The player's arm hitting the object calls
// Toggle, which turns the object's light and its sprite off or on. A light's
// on/off state lives only in the active flags Toggle flips: every level load
// starts with all lights on.
class LightSwitch : public Animator
{
public:
    ZENTRIK_TYPE(LightSwitch, Animator)

    // Joins the ticked list and tags the owner "Switch", and "Target" while
    // IsTarget is on (each tag once).
    void Initialize() override;
    // No per-step work.
    void Update() override {}
    // "Target", a boolean.
    void ToJson(nlohmann::json& out) const override;
    // "Target" must be present and a boolean: the JSON library's type error
    // otherwise.
    void FromJson(const nlohmann::json& in) override;
    // The editor panel: the remove button (recorded for undo) and
    // "Target?", whose state the owner's "Target" tag follows at once.
    void Inspect() override;

    // Inverts the light: the active flags of the owner's Lighting, of that
    // Lighting's light sprite in the mask space and of the owner's
    // Renderable, each that exists. Two calls restore all three.
    void Toggle();

    bool IsTarget = false; // the arm may also aim at the switch
};
