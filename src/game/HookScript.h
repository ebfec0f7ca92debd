#pragma once
#include "game/Animator.h"

// A test of the hook: after a left click it pulls its object (which needs a
// RigidBody) straight at the object named "HOOK" at 10 units per second,
// until the object comes within 0.5 of it; otherwise it keeps the object
// named "WHIP" on its own. Both are looked up among the direct children of
// the script's space, by exact name. Tags its object "PLAYER".
class HookScript : public Animator
{
public:
    ZENTRIK_TYPE(HookScript, Animator)

    // Joins the ticked list at once: a new hook script is ticked from its
    // creation, before it has an owner.
    HookScript();

    // Stops any pull, joins the ticked list (it is there already; the list
    // holds no duplicates) and tags the owner "PLAYER".
    void Initialize() override;
    // The pull or the whip's placing; nothing without an owner with a
    // RigidBody, or without a "HOOK" in the space.
    void Update() override;
    // The editor panel: "HookScript" and its remove button, which records the removal for undo.
    void Inspect() override;

    static constexpr float kPullSpeed = 10.0f;   // units per second, straight at the hook
    static constexpr float kArriveRadius = 0.5f; // a pull ends within this of the hook

    bool Pulling = false; // a left click started a pull that has not arrived yet
};
