#include "editor/Reparent.h"

#include "audio/AudioCmpManager.h"
#include "audio/SoundEmitter.h"
#include "core/Space.h"
#include "core/ZGameObject.h"
#include "graphics/GraphicsManager.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/Renderable.h"
#include "graphics/TextComponent.h"
#include "physics/Collider.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"
#include "physics/RigidBody.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <vector>

namespace
{
// The space an object takes when it is put under `parent`: a space is its
// own objects' space (a mask space's mSpace is null, yet its objects belong
// to it), any other object passes on its own.
ZGameObject* SpaceUnder(ZGameObject& parent)
{
    if (dynamic_cast<Space*>(&parent) != nullptr)
        return &parent;
    return parent.mSpace;
}

template <class T>
bool ListedIn(const std::map<const ZGameObject*, std::vector<T*>>& lists, const ZGameObject* space,
              const T* component)
{
    const auto list = lists.find(space);
    return list != lists.end() &&
           std::find(list->second.begin(), list->second.end(), component) != list->second.end();
}

// The collision lists hold a body once per registration, dynamic or static
// as it was then; it keeps both counts in its new space.
void MoveCollisionEntries(RigidBody& body)
{
    CollisionSystem& collision = *CollisionSystem::GetInstance();
    std::size_t entries[2] = {0, 0};
    for (const auto& [space, lists] : collision.mBodyLists)
        for (std::size_t kind : {CollisionSystem::kDynamic, CollisionSystem::kStatic})
            entries[kind] +=
                static_cast<std::size_t>(std::count(lists[kind].begin(), lists[kind].end(), &body));
    if (entries[0] + entries[1] == 0)
        return;
    collision.RemoveRigidBody(&body);
    for (std::size_t kind : {CollisionSystem::kDynamic, CollisionSystem::kStatic})
        for (std::size_t i = 0; i < entries[kind]; ++i)
            collision.AddRigidBody(&body, kind == CollisionSystem::kDynamic);
}

void MoveBody(RigidBody& body)
{
    PhysicsSystem& physics = *PhysicsSystem::GetInstance();
    if (ListedIn(physics.mBodies, body.mListedSpace, &body))
        physics.AddRigidBody(&body); // leaves the old space's list
    MoveCollisionEntries(body);
}

void MoveCollider(Collider& collider)
{
    PhysicsSystem& physics = *PhysicsSystem::GetInstance();
    if (ListedIn(physics.mColliders, collider.mListedSpace, &collider))
        physics.AddCollider(&collider); // leaves the old space's list
}
} // namespace

void MoveRegistrations(IComp& component)
{
    GraphicsManager& graphics = *GraphicsManager::GetInstance();
    // Each Add takes the component out of the list it was in first.
    if (auto* sprite = dynamic_cast<Renderable*>(&component))
    {
        if (sprite->mListed)
            graphics.AddRenderable(sprite);
    }
    else if (auto* emitter = dynamic_cast<ParticleEmitter*>(&component))
    {
        if (emitter->mListed)
            graphics.AddParticleEmitter(emitter);
    }
    else if (auto* text = dynamic_cast<TextComponent*>(&component))
    {
        if (text->mListed)
            graphics.AddTextComponent(text);
    }
    else if (auto* sound = dynamic_cast<SoundEmitter*>(&component))
    {
        if (sound->mListed)
            AudioCmpManager::GetInstance()->AddEmitter(sound);
    }
    else if (auto* body = dynamic_cast<RigidBody*>(&component))
        MoveBody(*body);
    else if (auto* collider = dynamic_cast<Collider*>(&component))
        MoveCollider(*collider);
}

void MoveSubtreeToSpace(ZGameObject& root, ZGameObject* space)
{
    root.mSpace = space;
    for (const auto& component : root.mComponents)
        MoveRegistrations(*component);
    for (ZGameObject* child : root.mChildren)
        MoveSubtreeToSpace(*child, space);
}

bool ReparentObject(ZGameObject& object, ZGameObject* parent)
{
    if (parent == nullptr || !parent->mAlive || !object.mAlive)
        return false;
    if (object.SetParent(parent) != parent)
        return false; // a cycle: refused, nothing moved
    MoveSubtreeToSpace(object, SpaceUnder(*parent));
    return true;
}
