#pragma once
#include "basictypes/Vec2.h"
#include "game/Animator.h"

class ZGameObject;

// A water hazard: whenever the player touches it, the player is put back at
// the return position of its Movement component. It acts at every step of
// contact, active or not.
class WaterScript : public Animator
{
public:
    ZENTRIK_TYPE(WaterScript, Animator)

    // Joins the ticked list; the box size is the owner's local scale now.
    void Initialize() override;
    // The first "Player" of the owner's space, when its box overlaps the
    // water's (the owner's current local position, BoxSize) and it has a
    // Movement named "Movement", goes to that Movement's ReturnPosition.
    void Update() override;
    // The editor panel: "WaterScript" and its remove button, which records the removal for undo.
    void Inspect() override;

    ZGameObject* Player = nullptr; // found at the last step; null when there was none
    // The values of the last test, all from local blocks.
    Vec2 PlayerSize{0.0f, 0.0f};
    Vec2 PlayerPosition{0.0f, 0.0f};
    Vec2 BoxPosition{0.0f, 0.0f};
    Vec2 BoxSize{0.0f, 0.0f}; // the owner's local scale at Initialize
};
