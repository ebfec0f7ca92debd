#pragma once
#include "game/Animator.h"

#include <nlohmann/json_fwd.hpp>

// A noise source, such as a jar that breaks. Its object carries a skeleton
// (the noise export) that stays hidden until the noise is made: Activate
// plays the skeleton's "animation" once and sends every enemy within Radius
// to look at the noise.
class GameplaySound : public Animator
{
public:
    ZENTRIK_TYPE(GameplaySound, Animator)

    // Tags the owner "Target" and "SoundOnActivation", joins the ticked list
    // and puts "animation" on the skeleton's track 2, not looping.
    void Initialize() override;
    // Each game step: the skeleton is shown only once activated.
    void Update() override;
    // "Radius" (a number).
    void ToJson(nlohmann::json& out) const override;
    // "Radius" may be a number or a boolean; the JSON library's type error
    // otherwise.
    void FromJson(const nlohmann::json& in) override;
    // The editor panel: the remove button (recorded for undo); with a
    // skeleton, the skeleton hidden, "Radius" and the skeleton drawn at the
    // radius's scale; the owner's scale on the console; "Activate test",
    // which does nothing.
    void Inspect() override;

    // Makes the noise: every enemy whose world position lies within Radius of
    // the owner's (edge included) hears it there. The skeleton is shown and
    // plays "animation" once from its start; the owner's local position goes
    // to (0, 0), which the skeleton's draw overwrites with the world
    // position, so an object directly in its space stays where it stood.
    void Activate();

    float Radius = 5.0f;    // hearing radius, world units
    bool Activated = false; // set by Activate; never cleared within a level
};
