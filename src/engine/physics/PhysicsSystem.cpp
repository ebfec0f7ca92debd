#include "physics/PhysicsSystem.h"

#include "core/ZGameObject.h"
#include "factory/Factory.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"

#include <algorithm>

namespace
{
template <class T> void AppendUnlessPresent(std::vector<T*>& list, T* item)
{
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

template <class T>
void RemoveFrom(std::map<const ZGameObject*, std::vector<T*>>& lists, const ZGameObject* space,
                const T* item)
{
    auto entry = lists.find(space);
    if (entry == lists.end())
        return;
    std::vector<T*>& list = entry->second;
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// A copy per space, so a component that unregisters itself (or another)
// during its update does not disturb the walk.
template <class T> void UpdateEach(const std::map<const ZGameObject*, std::vector<T*>>& lists)
{
    for (const auto& [space, list] : lists)
    {
        const std::vector<T*> copy = list;
        for (T* component : copy)
            component->Update();
    }
}

// A component sits in one list at most: registering again after its owner
// moved to another space leaves the old list, which its Shutdown would no
// longer find.
template <class T> void Register(std::map<const ZGameObject*, std::vector<T*>>& lists, T* component)
{
    if (component == nullptr || component->mOwner == nullptr)
        return;
    const ZGameObject* space = component->mOwner->mSpace;
    if (component->mListedSpace != space)
        RemoveFrom(lists, component->mListedSpace, component);
    component->mListedSpace = space;
    AppendUnlessPresent(lists[space], component);
}
} // namespace

bool PhysicsSystem::Initialize()
{
    Factory& factory = *Factory::GetInstance();
    RegisterCreator<RigidBody>(factory);
    RegisterCreator<Collider>(factory);
    return true;
}

void PhysicsSystem::Update()
{
    UpdateEach(mBodies);
    UpdateEach(mColliders);
}

void PhysicsSystem::AddRigidBody(RigidBody* body)
{
    Register(mBodies, body);
}

void PhysicsSystem::AddCollider(Collider* collider)
{
    Register(mColliders, collider);
}

void PhysicsSystem::RemoveRigidBody(const ZGameObject* space, const RigidBody* body)
{
    RemoveFrom(mBodies, space, body);
}

void PhysicsSystem::RemoveCollider(const ZGameObject* space, const Collider* collider)
{
    RemoveFrom(mColliders, space, collider);
}

void PhysicsSystem::RemoveSpace(const ZGameObject* space)
{
    mBodies.erase(space);
    mColliders.erase(space);
}
