#include "core/ZObjectManager.h"

#include "core/NameIndex.h"
#include "core/ObjectNames.h"
#include "core/ZGameObject.h"
#include "editor/Editor.h"

#include <algorithm>

ZObjectManager gObjectManager;

namespace
{
// For changes the name index does not follow one by one.
void ForgetIndexedNames()
{
    if (NameIndex* names = NameIndex::Current())
        names->Invalidate();
}
} // namespace

ZGameObject* ZObjectManager::AddTopLevel(ZGameObject* object, const std::string& name, int depth)
{
    if (object == nullptr)
        return nullptr;
    // Each clash retries with the next name; a loop, so that thousands of
    // clashes cannot exhaust the stack.
    std::string candidate = name;
    while (FindByName(candidate.c_str()) != nullptr)
        candidate = NextTopLevelName(candidate, depth++);
    const bool wasAlive = object->mAlive;
    object->mName = std::move(candidate);
    object->mAlive = true;
    mObjects.push_back(object);
    if (NameIndex* names = NameIndex::Current())
        names->AddedTopLevel(*object, wasAlive);
    return object;
}

void ZObjectManager::DestroyObject(ZGameObject* object)
{
    // A dead object is queued already; queuing it twice would free it twice.
    if (object == nullptr || !object->mAlive)
        return;
    Editor* editor = Editor::GetInstance();
    if (mDestroyDepth == 0)
        editor->RecordDestruction(*object);

    ++mDestroyDepth;
    object->mAlive = false;
    editor->ForgetObject(object); // the editor keeps no reference to a dead object
    // Once before the components' shutdown (which may read files), once
    // after the object has left its parent.
    ForgetIndexedNames();
    object->RemoveAllComponents();
    while (!object->mChildren.empty())
    {
        ZGameObject* child = object->mChildren.front();
        // A child that is dead already only needs unlinking.
        if (!child->mAlive)
            object->mChildren.erase(object->mChildren.begin());
        else
            DestroyObject(child);
    }
    if (object->mParent != nullptr)
    {
        auto& siblings = object->mParent->mChildren;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), object), siblings.end());
    }
    mPendingDelete.push_back(object);
    ForgetIndexedNames();
    --mDestroyDepth;
}

void ZObjectManager::DestroyAll()
{
    while (!mObjects.empty())
    {
        DestroyObject(mObjects.back());
        mObjects.pop_back();
    }
    FlushDeletions();
}

void ZObjectManager::Clear()
{
    DestroyAll();
}

void ZObjectManager::FlushDeletions()
{
    if (mPendingDelete.empty())
        return;
    ForgetIndexedNames();
    // Deleting may not queue more, but take the list first all the same.
    std::vector<ZGameObject*> pending;
    pending.swap(mPendingDelete);
    for (ZGameObject* object : pending)
    {
        // An object at top level that still names this one as parent keeps
        // its place in the list, without the parent.
        for (ZGameObject* top : mObjects)
            if (top->mParent == object)
                top->mParent = nullptr;
        mObjects.erase(std::remove(mObjects.begin(), mObjects.end(), object), mObjects.end());
        delete object;
    }
    ForgetIndexedNames(); // a destructor may have read files
}

ZGameObject* ZObjectManager::FindByName(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (ZGameObject* top : mObjects)
    {
        if (!top->mAlive)
            continue;
        if (top->mName == name)
            return top;
        if (ZGameObject* found = top->FindDescendantByName(name))
            return found;
    }
    return nullptr;
}

void ZObjectManager::Discard(ZGameObject* object)
{
    ++mDestroyDepth; // no undo record and no "HiJson" for a file that failed
    DestroyObject(object);
    --mDestroyDepth;
}

void ZObjectManager::DiscardTopLevelFrom(std::size_t firstIndex)
{
    while (mObjects.size() > firstIndex)
    {
        Discard(mObjects.back());
        mObjects.pop_back();
    }
    FlushDeletions();
}
