#pragma once
#include "core/ISystem.h"

// Moves rigid bodies under gravity and drag.
class PhysicsSystem : public ISystem
{
public:
    ZENTRIK_TYPE(PhysicsSystem, ISystem)
    ZENTRIK_SYSTEM(PhysicsSystem)

    // Registers the creators of RigidBody and Collider.
    bool Initialize() override;
    void Update() override;
};
