#pragma once
#include "game/Animator.h"

#include <cstdint>

// Moves its object back and forth along one axis: Speed units per second away
// from its start for the first half of each cycle, back for the second half.
// It moves by increments of the local position, so another mover on the same
// object makes it drift.
class ChangeDirMove : public Animator
{
public:
    ZENTRIK_TYPE(ChangeDirMove, Animator)

    // Joins the ticked list and starts a cycle.
    void Initialize() override;
    // One step of the cycle by the frame time; the active flag is not read.
    void Update() override;
    // "Speed", "MaxTime" (floats) and "Dir" (integer).
    void ToJson(nlohmann::json& out) const override;
    // All three keys must be present; numbers or booleans.
    void FromJson(const nlohmann::json& in) override;
    // The editor panel: the remove button (recorded for undo), "MaxTime",
    // "Move Speed" and the axis buttons under "Move Dir".
    void Inspect() override;

    float Timer = 0.0f;   // seconds into the current cycle
    float MaxTime = 3.0f; // length of one cycle, seconds
    float Speed = 1.0f;   // units per second
    std::int32_t Dir = 0; // 0 moves vertically, anything else horizontally
};
