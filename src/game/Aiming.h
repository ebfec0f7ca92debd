#pragma once
#include "basictypes/Vec2.h"
#include "game/Animator.h"

#include <cstdint>
#include <vector>

class ZGameObject;

// The origin of the last target search; BestTarget measures from it.
extern Vec2 gSearchOrigin;

// On the player: turns the aiming input (the controller's left stick, or
// W/A/S/D after N) into a unit direction and picks the hook target that lies
// best along it within range.
class Aiming : public Animator
{
public:
    ZENTRIK_TYPE(Aiming, Animator)

    void Initialize() override;
    void Update() override;
    // The editor panel: "Aiming" and its remove button, which records the removal for undo.
    void Inspect() override;

    // The unit aiming direction of the current mode; (NaN, NaN) without input.
    Vec2 AimDirection();
    // The best target within `range` of `origin` along `direction` (the
    // aiming input when it is (0, 0)); null when none.
    ZGameObject* FindTarget(float range, Vec2 origin, Vec2 direction);
    // Scores each candidate from gSearchOrigin along LastAngle; null when none
    // scores above 0.
    ZGameObject* BestTarget(const std::vector<ZGameObject*>& candidates, float range);
    // Every object tagged "Target".
    std::vector<ZGameObject*> FindTargets() const;

    float ActiveCone = 15.0f;
    float PadCone = 30.0f;
    float KeyboardCone = 45.0f;
    std::int32_t InputMode = 1; // 1 the stick, 2 W/A/S/D
    ZGameObject* OwnerObject = nullptr;
    ZGameObject* ChosenTarget = nullptr;
    Vec2 LastDirection{0.0f, 0.0f};
    float LastAngle = 0.0f;
};
