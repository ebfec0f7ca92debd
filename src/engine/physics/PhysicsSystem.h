#pragma once
#include "core/ISystem.h"

#include <map>
#include <vector>

class Collider;
class RigidBody;
class ZGameObject;

// Moves rigid bodies under gravity and drag, then refreshes the colliders'
// world blocks. Both registries are keyed by the space their components'
// owners belonged to when they registered; spaces are visited in key
// (address) order, so nothing may rely on the order between spaces.
class PhysicsSystem : public ISystem
{
public:
    ZENTRIK_TYPE(PhysicsSystem, ISystem)
    ZENTRIK_SYSTEM(PhysicsSystem)

    // Registers the creators of RigidBody and Collider. Always true.
    bool Initialize() override;
    // Every body's step, then every collider's update, each space's list
    // walked as a copy so components may unregister during the pass.
    void Update() override;

    // Append to the list of the owner's current space unless already there;
    // the component's mListedSpace records that space. A component without
    // an owner is not registered.
    void AddRigidBody(RigidBody* body);
    void AddCollider(Collider* collider);
    // Take every occurrence out of the list of `space`; an absent space or
    // component changes nothing.
    void RemoveRigidBody(const ZGameObject* space, const RigidBody* body);
    void RemoveCollider(const ZGameObject* space, const Collider* collider);
    // Forgets both lists of a space that is being destroyed, so that a later
    // space at the same address starts with none.
    void RemoveSpace(const ZGameObject* space);

    std::map<const ZGameObject*, std::vector<RigidBody*>>
        mBodies; // per space, in registration order
    std::map<const ZGameObject*, std::vector<Collider*>>
        mColliders; // per space, in registration order
};
