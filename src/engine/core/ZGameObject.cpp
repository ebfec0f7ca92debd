/*
 * Runs one node of the object tree: attaches and frees its components, links it to a parent, and
 * computes world transforms from the top down. mTransform is a second, unowning pointer to a
 * component held in mComponents, so the code that takes that component out also nulls it. mParent
 * and the lists mChildren and gObjectManager.mObjects describe the same link from both ends;
 * SetParent changes them together and then tells the name index. UpdateTransformTree finishes a
 * node before its children, because a child's world block is computed from its parent's.
 */
#include "core/ZGameObject.h"

#include "core/NameIndex.h"
#include "core/SlotPool.h"
#include "core/TransformComp.h"
#include "core/ZObjectManager.h"

#include <algorithm>
#include <cstring>

namespace
{
std::int32_t gNextObjectId = 0; // never reset; nothing looks objects up by it

void EraseAll(std::vector<ZGameObject*>& list, const ZGameObject* object)
{
    list.erase(std::remove(list.begin(), list.end(), object), list.end());
}

SlotPool& ObjectPool()
{
    // Slots start on a cache line, which puts the fields the world update
    // reads into a single line. Never destroyed: objects outliving the
    // statics may still be freed at exit.
    static SlotPool* const pool = new SlotPool(sizeof(ZGameObject), SlotPool::kMaxAlignment);
    return *pool;
}
} // namespace

ZGameObject::ZGameObject()
{
    // The raw pointer is taken before the move empties the unique_ptr. mId is assigned after the
    // Initialize loop, so a component's Initialize cannot use the id here.
    auto transform = std::make_unique<TransformComp>();
    transform->mOwner = this;
    mTransform = transform.get();
    mComponents.push_back(std::move(transform));
    for (const auto& component : mComponents)
        component->Initialize();
    mId = gNextObjectId++;
}

ZGameObject::~ZGameObject()
{
    // Frees components only; pointers still in mChildren would be dropped without being freed, so
    // DestroySubtree or DestroyObject has to empty that list first. After DestroyObject the
    // components are gone already.
    RemoveAllComponents();
}

void* ZGameObject::operator new(std::size_t size)
{
    return AllocateObject(ObjectPool(), sizeof(ZGameObject), size);
}

void ZGameObject::operator delete(void* object, std::size_t size) noexcept
{
    // The virtual destructor makes size that of the object's real type, the same value operator
    // new was given, so both calls pass equal numbers for the choice between pool and heap.
    FreeObject(ObjectPool(), sizeof(ZGameObject), object, size);
}

void* ZGameObject::operator new(std::size_t size, std::align_val_t alignment)
{
    return ::operator new(size, alignment);
}

void ZGameObject::operator delete(void* object, std::size_t /*size*/,
                                  std::align_val_t alignment) noexcept
{
    ::operator delete(object, alignment);
}

void ZGameObject::SetActive(bool active)
{
    if (active == mActive)
        return;
    mActive = active;
    for (const auto& component : mComponents)
        component->SetActive(active);
}

void ZGameObject::Initialize()
{
    for (const auto& component : mComponents)
        component->Initialize();
}

void ZGameObject::DestroySubtree()
{
    for (const auto& component : mComponents)
        component->Shutdown();
    while (!mChildren.empty())
    {
        // Unlinked before it is destroyed, so the list never holds a freed child. The child's
        // components get Shutdown from DestroySubtree and again from the destructor, so Shutdown
        // must bear a second call.
        ZGameObject* child = mChildren.front();
        mChildren.erase(mChildren.begin());
        child->DestroySubtree();
        delete child;
    }
}

IComp* ZGameObject::AddComponent(std::unique_ptr<IComp> component)
{
    if (component == nullptr)
        return nullptr;
    if (IComp* existing = FindSameTypeComponent(component.get()))
        return existing;
    // Initialize can already use mOwner, but lookups on the owner do not find the component until
    // it is pushed.
    component->mOwner = this;
    component->Initialize();
    mComponents.push_back(std::move(component));
    return mComponents.back().get();
}

std::unique_ptr<IComp> ZGameObject::RemoveComponent(IComp* component)
{
    auto it = std::find_if(mComponents.begin(), mComponents.end(),
                           [component](const auto& c) { return c.get() == component; });
    if (it == mComponents.end())
        return nullptr;
    // Ownership moves out first, since erasing a filled unique_ptr would free the component that
    // the caller is to receive.
    std::unique_ptr<IComp> removed = std::move(*it);
    mComponents.erase(it);
    removed->mOwner = nullptr;
    if (removed.get() == mTransform)
        mTransform = nullptr;
    return removed;
}

void ZGameObject::RemoveAllComponents()
{
    for (const auto& component : mComponents)
        component->Shutdown();
    mTransform = nullptr;
    mComponents.clear();
}

IComp* ZGameObject::FindSameTypeComponent(const IComp* component) const
{
    return component != nullptr ? FindComponentByType(component->GetType()) : nullptr;
}

IComp* ZGameObject::FindComponent(const char* typeName) const
{
    if (typeName == nullptr)
        return nullptr;
    for (const auto& component : mComponents)
        if (component->GetType()->name == typeName)
            return component.get();
    return nullptr;
}

IComp* ZGameObject::FindComponentByType(const TypeRecord* record) const
{
    // Compares record addresses, so a component of a derived type does not match; GetComponent
    // does the wider lookup.
    for (const auto& component : mComponents)
        if (component->GetType() == record)
            return component.get();
    return nullptr;
}

bool ZGameObject::HasTag(const std::string& tag) const
{
    return std::find(mTags.begin(), mTags.end(), tag) != mTags.end();
}

std::vector<ZGameObject*> ZGameObject::CollectWithTag(const std::string& tag) const
{
    std::vector<ZGameObject*> found;
    for (ZGameObject* child : mChildren)
    {
        std::vector<ZGameObject*> below = child->CollectWithTag(tag);
        found.insert(found.end(), below.begin(), below.end());
        if (child->HasTag(tag))
            found.push_back(child);
    }
    return found;
}

ZGameObject* ZGameObject::FindDescendantByName(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (ZGameObject* child : mChildren)
    {
        if (child->mName == name)
            return child;
        if (ZGameObject* found = child->FindDescendantByName(name))
            return found;
    }
    return nullptr;
}

bool ZGameObject::IsSelfOrAncestorOf(const ZGameObject* object) const
{
    for (; object != nullptr; object = object->mParent)
        if (object == this)
            return true;
    return false;
}

ZGameObject* ZGameObject::SetParent(ZGameObject* parent)
{
    // Climbs from the new parent: with A above B, A->SetParent(B) reaches A from B and is refused.
    if (parent != nullptr && IsSelfOrAncestorOf(parent))
        return mParent;
    const ZGameObject* oldParent = mParent;
    // Erasing before appending turns a move to the same parent into a move to the end: for
    // children a, b, c, setting a's parent again gives b, c, a.
    if (mParent != nullptr)
        EraseAll(mParent->mChildren, this);
    else
        EraseAll(gObjectManager.mObjects, this);
    mParent = parent;
    if (parent != nullptr)
        parent->mChildren.push_back(this);
    else
        gObjectManager.mObjects.push_back(this);
    if (NameIndex* names = NameIndex::Current())
        names->Moved(*this, oldParent);
    return mParent;
}

void ZGameObject::SortChildrenByZ()
{
    // Dereferences both transforms, so every child must still have one. Z-orders 2, 1, 1 for a, b,
    // c give b, c, a: equal keys keep their order.
    const auto byZ = [](const ZGameObject* a, const ZGameObject* b)
    { return a->mTransform->mLocal.zOrder < b->mTransform->mLocal.zOrder; };
    // The renderer sorts every frame and the order rarely changes: a list in
    // order already is what the stable sort would leave.
    if (!std::is_sorted(mChildren.begin(), mChildren.end(), byZ))
        std::stable_sort(mChildren.begin(), mChildren.end(), byZ);
}

void ZGameObject::UpdateWorldTransform()
{
    if (mParent == nullptr || mTransform == nullptr || mParent->mTransform == nullptr ||
        mParent->mKeepsChildWorlds)
        return;
    Transform2D parentWorld = mParent->mTransform->mWorld.As2D();
    // A child follows its parent's position and rotation but not its scale: a parent scaled by 3
    // hands down 1. Set2D then leaves mWorld.zOrder as it was.
    parentWorld.scaleX = 1.0f;
    parentWorld.scaleY = 1.0f;
    mTransform->mWorld.Set2D(ComposeTransform(mTransform->mLocal.As2D(), parentWorld));
}

void ZGameObject::UpdateTransformTree()
{
    if (mLinkedObject != nullptr && mTransform != nullptr && mLinkedObject->mTransform != nullptr)
    {
        // The linked world block is as that object's latest update left it; if the walk reaches
        // that object later, the copy is one update behind. Set2D keeps this object's own
        // Z-orders.
        const TransformComp& from = *mLinkedObject->mTransform;
        TransformComp& to = *mTransform;
        to.mName = from.mName;
        to.mId = from.mId;
        to.mOwner = from.mOwner;
        to.mActive = from.mActive;
        to.mLocal.Set2D(from.mLocal.As2D());
        to.mWorld.Set2D(from.mWorld.As2D());
    }
    // Unless this returns early, the copied world block is recomputed from the copied local one; a
    // linked top-level object keeps the copy.
    UpdateWorldTransform();
    for (ZGameObject* child : mChildren)
        child->UpdateTransformTree();
}
