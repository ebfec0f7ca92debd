#pragma once
#include "game/Animator.h"

// Marks its object as a light: the tags "Light" (what the player's light test
// looks for) and "IgnoreByRaycast" (raycasts pass through it), and a scale
// held at twice its radius while the game runs.
class LightScript : public Animator
{
public:
    ZENTRIK_TYPE(LightScript, Animator)

    // Joins the ticked list, tags the owner (each tag once) and gives it the
    // local scale (2 x Radius, 2 x Radius). The radius read from the file
    // stays: setting it back to 10 here would lose every saved radius at the
    // next save.
    void Initialize() override;
    // The owner's local scale := (2 x Radius, 2 x Radius), so that other
    // changes to it do not last.
    void Update() override;
    // "radius", a floating number.
    void ToJson(nlohmann::json& out) const override;
    // "radius": a number, or a boolean as 0 or 1; other types raise the JSON
    // library's type error 302.
    void FromJson(const nlohmann::json& in) override;
    // The editor panel: the remove button (recorded for undo) and "Radius",
    // which rescales the owner to (2 x Radius, 2 x Radius) at once.
    void Inspect() override;

    float Radius = 10.0f; // world units; a new light's radius
};
