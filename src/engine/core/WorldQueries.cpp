/*
 * Answers tag and component queries by walking the trees that hang from gObjectManager.mObjects,
 * and starts the transform update of each tree. The searches test mAlive on top-level objects
 * only: DestroyObject leaves a dead one in mObjects until the flush, but takes a dead child out of
 * its parent's mChildren itself. Results are plain pointers that own nothing, so they must not be
 * kept past FlushDeletions.
 */
#include "core/WorldQueries.h"

#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"

namespace
{
void CollectWithComponent(ZGameObject* object, const char* typeName,
                          std::vector<ZGameObject*>& found)
{
    if (object->FindComponent(typeName) != nullptr)
        found.push_back(object);
    for (ZGameObject* child : object->mChildren)
        CollectWithComponent(child, typeName, found);
}
} // namespace

std::vector<ZGameObject*> FindAllWithTag(const std::string& tag)
{
    std::vector<ZGameObject*> found;
    for (ZGameObject* top : gObjectManager.mObjects)
    {
        if (!top->mAlive)
            continue;
        // With a top-level A, its child B and B's child C all tagged, this yields C, B, and A is
        // added last.
        std::vector<ZGameObject*> below = top->CollectWithTag(tag);
        found.insert(found.end(), below.begin(), below.end());
        if (top->HasTag(tag))
            found.push_back(top);
    }
    return found;
}

ZGameObject* FindDescendantWithComponent(const ZGameObject* object, const char* typeName)
{
    if (object == nullptr)
        return nullptr;
    for (ZGameObject* child : object->mChildren)
    {
        if (child->FindComponent(typeName) != nullptr)
            return child;
        if (ZGameObject* found = FindDescendantWithComponent(child, typeName))
            return found;
    }
    return nullptr;
}

ZGameObject* FindWithComponent(const char* typeName)
{
    for (ZGameObject* top : gObjectManager.mObjects)
    {
        if (!top->mAlive)
            continue;
        if (top->FindComponent(typeName) != nullptr)
            return top;
        if (ZGameObject* found = FindDescendantWithComponent(top, typeName))
            return found;
    }
    return nullptr;
}

std::vector<ZGameObject*> FindAllWithComponent(const char* typeName)
{
    std::vector<ZGameObject*> found;
    for (ZGameObject* top : gObjectManager.mObjects)
        if (top->mAlive)
            CollectWithComponent(top, typeName, found);
    return found;
}

void UpdateAllTransforms()
{
    // Needs no mAlive test: DestroyObject leaves a dead object with a null mTransform and no
    // children, so nothing is computed for it.
    for (ZGameObject* top : gObjectManager.mObjects)
        top->UpdateTransformTree();
}
