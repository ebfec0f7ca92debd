#include "physics/CollisionSystem.h"

// Pair tests and resolution arrive with the colliders.
void CollisionSystem::SetupSolver() {}

void CollisionSystem::Update() {}

void CollisionSystem::Clear() {}
