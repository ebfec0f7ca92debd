#pragma once
#include "core/ISystem.h"
#include "physics/Contact.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

class Collider;
class RigidBody;
class ZGameObject;

// Tests the colliders of the rigid bodies of each space pair by pair and
// pushes the overlapping ones apart: the first pass removes the approaching
// velocity (no bounce), every pass removes the penetration.
class CollisionSystem : public ISystem
{
public:
    ZENTRIK_TYPE(CollisionSystem, ISystem)
    ZENTRIK_SYSTEM(CollisionSystem)

    // Whether two colliders hit; fills the contact (when given) with a normal
    // from the first toward the second.
    using PairTest = bool (*)(const Collider& first, const Collider& second, Contact* contact);

    static constexpr std::size_t kDynamic = 0;
    static constexpr std::size_t kStatic = 1;

    // Five passes and the pair tests by shape.
    void SetupSolver();
    void Update() override;
    // Empties both lists of every space.
    void Clear();

    // Appends the body to the dynamic or the static list of its owner's
    // space. No duplicate check: a body added twice is tested twice.
    void AddRigidBody(RigidBody* body, bool dynamic);
    // Removes every occurrence of the body from both lists of every space,
    // so it leaves what it joined even if its owner changed space since.
    void RemoveRigidBody(RigidBody* body);
    // Forgets the lists of a space that is being destroyed, so that a later
    // space at the same address starts with none.
    void RemoveSpace(const ZGameObject* space);

    // All passes over every space.
    void ResolveCollisions();

    // The test for two colliders' shapes; null (no hit) unless each shape is
    // exactly one of Square, Circle and OrientedSquare.
    PairTest PairTestFor(const Collider& first, const Collider& second) const;

    // Per space (the owner's mSpace at registration): [kDynamic], [kStatic].
    std::map<const ZGameObject*, std::array<std::vector<RigidBody*>, 2>> mBodyLists;
    std::uint32_t mIterations = 0; // passes per update; 0 until SetupSolver
    // Indexed by the bitwise OR of two shapes; null where there is no test.
    std::array<PairTest, 7> mPairTests{};

private:
    void ResolveSpace(std::array<std::vector<RigidBody*>, 2>& lists, bool firstPass);
};

// The pair tests of the table. Shapes come from each owner's local transform
// and the collider's offsets, not from the collider's world block.
bool AabbVsAabb(const Collider& first, const Collider& second, Contact* contact);
bool CircleVsCircle(const Collider& first, const Collider& second, Contact* contact);
bool CircleVsAabb(const Collider& first, const Collider& second, Contact* contact);
bool ObbVsObb(const Collider& first, const Collider& second, Contact* contact);
bool CircleVsObb(const Collider& first, const Collider& second, Contact* contact);
