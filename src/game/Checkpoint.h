#pragma once
#include "basictypes/Vec2.h"
#include "game/Animator.h"

class ZGameObject;

// What the player-box scripts (Checkpoint, WallTrigger, WaterScript) share.
//
// The Initialize of Checkpoint and WallTrigger: joins the ticked list and
// takes the trigger box from the owner's local position and scale, once, so
// moving the object later does not move its box.
void InitializeTriggerBox(Animator& script, Vec2& boxCentre, Vec2& boxSize);
// The first object tagged "Player" in a depth-first walk of the descendants
// of `owner`'s space; null when there is none (or no space).
ZGameObject* FindSpacePlayer(const ZGameObject& owner);
// True when the player's box (its local position as centre, its local scale
// as width and height) overlaps the box given; touching edges count.
bool PlayerOverlapsBox(const ZGameObject& player, Vec2 boxCentre, Vec2 boxSize);

// A box in the level that, while the player stands in it, makes the middle of
// its bottom edge the player's respawn point: after being caught the player
// restarts at the last checkpoint touched. The box is taken from the owner's
// local block once, at Initialize.
class Checkpoint : public Animator
{
public:
    ZENTRIK_TYPE(Checkpoint, Animator)

    // InitializeTriggerBox.
    void Initialize() override;
    // While active: the first "Player" of the owner's space, when its box
    // (local position and scale) overlaps this one, gets the respawn point.
    void Update() override;
    // The editor panel: "Checkpoint" and its remove button, which records the removal for undo.
    void Inspect() override;

    Vec2 BoxCentre{0.0f, 0.0f};    // world units
    Vec2 BoxSize{0.0f, 0.0f};      // full width and height
    ZGameObject* Player = nullptr; // found at the last step; null when there was none
};
