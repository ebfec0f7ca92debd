/*
 * Lookups by id or type name go through one depth-first walk from the manager's top-level objects.
 * Nothing is cached, so each call sees the trees as they stand and costs a walk.
 */
#include "editor/LiveObjects.h"

#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"

namespace
{
// Pre-order over the live trees; stops at the first object `visit` accepts.
template <class Visit> ZGameObject* Walk(ZGameObject* object, Visit& visit)
{
    // An object that is not alive hides its whole subtree, even children still marked alive.
    if (object == nullptr || !object->mAlive)
        return nullptr;
    if (visit(object))
        return object;
    for (ZGameObject* child : object->mChildren)
        if (ZGameObject* found = Walk(child, visit))
            return found;
    return nullptr;
}

template <class Visit> ZGameObject* WalkWorld(Visit visit)
{
    for (ZGameObject* top : gObjectManager.mObjects)
        if (ZGameObject* found = Walk(top, visit))
            return found;
    return nullptr;
}
} // namespace

ZGameObject* FindLiveObject(std::int32_t id)
{
    return WalkWorld([id](const ZGameObject* object) { return object->mId == id; });
}

std::unordered_set<std::int32_t> LiveObjectIds()
{
    std::unordered_set<std::int32_t> ids;
    // The visitor accepts nothing, so the walk never stops early and reaches each live object; its
    // result is always null and is ignored.
    WalkWorld(
        [&ids](const ZGameObject* object)
        {
            ids.insert(object->mId);
            return false;
        });
    return ids;
}

IComp* FindLiveComponent(std::int32_t ownerId, const char* typeName)
{
    ZGameObject* owner = FindLiveObject(ownerId);
    return owner != nullptr ? owner->FindComponent(typeName) : nullptr;
}
