#pragma once
#include "game/Animator.h"

class ZGameObject;

// A box (tag "KUTXILA") that moves with the player: at every step it takes
// the player's local position. It has no motion of its own.
class KutxillaScript : public Animator
{
public:
    ZENTRIK_TYPE(KutxillaScript, Animator)

    // Joins the ticked list and tags the owner "KUTXILA".
    void Initialize() override;
    // FollowPlayer.
    void Update() override;
    // The editor panel: "KutxilaScript" and its remove button, which records the removal for undo.
    void Inspect() override;

    // The box's step: the first object tagged "Player" in a depth-first walk
    // of the owner's space becomes Player, and the owner takes its local
    // position. Without a player nothing moves.
    virtual void FollowPlayer();

    ZGameObject* Player = nullptr; // found at the last step; null when there was none
};
