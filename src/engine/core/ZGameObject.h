#pragma once
#include "core/IBase.h"
#include "core/IComp.h"
#include "factory/TypeRegistry.h"

#include <cstddef>
#include <memory>
#include <new>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

class TransformComp;

// A node of the world: a name, tags, components (the first is always its
// TransformComp) and child objects. An object owns its components and its
// children; objects in a level are destroyed only through the object manager,
// which frees them at the end of the frame.
class ZGameObject : public IBase
{
public:
    ZENTRIK_TYPE(ZGameObject, IBase)

    ZGameObject();
    ~ZGameObject() override;
    ZGameObject(const ZGameObject&) = delete;
    ZGameObject& operator=(const ZGameObject&) = delete;

    // Objects of this size come from a pool of their own, one after another
    // in the order they are made: a loaded level then lies in memory in the
    // order the world update walks it. Other sizes use the heap, and so do
    // over-aligned derived classes.
    static void* operator new(std::size_t size);
    static void operator delete(void* object, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t alignment);
    static void operator delete(void* object, std::size_t size,
                                std::align_val_t alignment) noexcept;

    // Stores the flag and passes it to every component when it changes;
    // children are not touched.
    virtual void SetActive(bool active);
    // Initialize of every component, in order.
    virtual void Initialize();
    // Shuts every component down (they stay attached), then destroys and
    // frees every child; the children list ends empty.
    virtual void DestroySubtree();

    // --- components -------------------------------------------------------
    // Attaches `component` unless the object already has one of its exact
    // type: then the existing one is returned and `component` is freed.
    // Sets the owner and calls Initialize. A null component yields null.
    IComp* AddComponent(std::unique_ptr<IComp> component);
    // Detaches `component` without shutting it down; the caller gets it.
    // Null when it is not attached here.
    std::unique_ptr<IComp> RemoveComponent(IComp* component);
    // Shuts every component down and frees it, the transform included; only
    // for objects about to be deleted. mTransform is null afterwards.
    void RemoveAllComponents();

    IComp* FindSameTypeComponent(const IComp* component) const;
    // The first component whose type name equals `typeName` exactly.
    IComp* FindComponent(const char* typeName) const;
    IComp* FindComponentByType(const TypeRecord* record) const;

    // The first component of type T or of a type registered below T.
    template <class T> T* GetComponent() const
    {
        const TypeRecord* target = GetTypeRecord<T>();
        for (const auto& component : mComponents)
            if (IsSameOrDerived(component->GetType(), target))
                return static_cast<T*>(component.get());
        return nullptr;
    }
    // The first component of exactly type T.
    template <class T> T* GetExactComponent() const
    {
        return static_cast<T*>(FindComponentByType(GetTypeRecord<T>()));
    }

    // --- tags and names ---------------------------------------------------
    bool HasTag(const std::string& tag) const;
    // Below each child in order: the matches inside that child, then the
    // child itself. The object itself is never included.
    std::vector<ZGameObject*> CollectWithTag(const std::string& tag) const;
    // Depth first in child order; a matching child is returned before its
    // own descendants are searched.
    ZGameObject* FindDescendantByName(const char* name) const;

    // --- tree -------------------------------------------------------------
    // Moves the object under `parent` (null: to the end of the top-level
    // list). Refuses a cycle (the object itself or one of its descendants as
    // parent) and then changes nothing. Returns the object's parent after
    // the call. mSpace, the transform and mAlive are not changed.
    ZGameObject* SetParent(ZGameObject* parent);
    // True when `object` is this object or lies below it.
    bool IsSelfOrAncestorOf(const ZGameObject* object) const;
    // Stable sort of the children by local Z-order.
    void SortChildrenByZ();
    // World block from the local block and the parent's world block; top
    // level objects and objects of a mask space keep theirs.
    void UpdateWorldTransform();
    // Copies the linked object's transform, updates this world block, then
    // the children's trees.
    void UpdateTransformTree();

    // --- files ------------------------------------------------------------
    // Writes the object tree (a mask space writes nothing).
    void ToJson(nlohmann::json& out) const;
    // Rebuilds this (fresh) object from an object tree: name, transform,
    // children, then components. Throws the JSON library's errors on a
    // malformed tree (also when it nests deeper than kMaxTreeDepth).
    void FromJson(const nlohmann::json& in);

    static constexpr int kMaxTreeDepth = 256;

    std::vector<std::string> mTags; // added at run time, never saved
    // From here to mKeepsChildWorlds: what the world update reads of every
    // object, side by side, so that in a pooled object it is one cache line.
    std::vector<ZGameObject*> mChildren;  // owned, in order
    TransformComp* mTransform = nullptr;  // also the first component; null once removed
    ZGameObject* mLinkedObject = nullptr; // its transform is copied at every update
    ZGameObject* mParent = nullptr;       // null at top level

protected:
    // Set by MaskSpace: the world update leaves its children's world blocks
    // alone. A flag, as the update asks it of every object's parent.
    bool mKeepsChildWorlds = false;

public:
    std::vector<std::unique_ptr<IComp>> mComponents; // owned, in attachment order
    bool mActive = true;
    bool mAlive = true;            // false once destroyed, until the frame's flush frees it
    ZGameObject* mSpace = nullptr; // the space the object belongs to (a space: itself)

private:
    void FromJsonAtDepth(const nlohmann::json& in, int depth);
    void ReadComponents(const nlohmann::json& comps);
};
