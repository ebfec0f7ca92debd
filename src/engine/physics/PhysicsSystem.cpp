#include "physics/PhysicsSystem.h"

// Bodies and colliders arrive with the physics components.
bool PhysicsSystem::Initialize()
{
    return true;
}

void PhysicsSystem::Update() {}
