#pragma once
#include "core/ISystem.h"

// Finds touching colliders and pushes them apart.
class CollisionSystem : public ISystem
{
public:
    ZENTRIK_TYPE(CollisionSystem, ISystem)
    ZENTRIK_SYSTEM(CollisionSystem)

    // Fills the table of pair tests by shape.
    void SetupSolver();
    void Update() override;
    // Empties the collision lists.
    void Clear();
};
