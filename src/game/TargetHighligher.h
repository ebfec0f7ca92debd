#pragma once
#include "game/Animator.h"

class ZGameObject;

// On the marker object (which carries a skeleton): puts the marker on the
// target that the player's aim highlights, or far out of sight when nothing
// is highlighted.
class TargetHighligher : public Animator
{
public:
    ZENTRIK_TYPE(TargetHighligher, Animator)

    // Joins the ticked list and looks for the player.
    void Initialize() override;
    // Without a player: looks again, nothing more. With one: the marker's
    // world position := the highlighted target's, or kHiddenPosition.
    void Update() override;
    // Draws nothing.
    void Inspect() override;

    // Where the marker waits while there is nothing to show.
    static constexpr float kHiddenPosition = 10000.0f;

    ZGameObject* Player = nullptr; // the first object tagged "Player"; null until found

private:
    // The marker's world position; the skeleton's drawing carries it into
    // the local block.
    void MoveMarker(float x, float y);
};
