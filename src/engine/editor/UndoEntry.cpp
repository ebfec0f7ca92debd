/*
 * Turns a pointer into an object id plus, for a component, a type name, and looks that pair up
 * among the live objects at each Resolve.
 */
#include "editor/UndoEntry.h"

#include "core/IComp.h"
#include "core/ZGameObject.h"
#include "editor/LiveObjects.h"

UndoTarget::UndoTarget(const IBase* target)
{
    if (const auto* object = dynamic_cast<const ZGameObject*>(target))
    {
        mNamed = true;
        mObjectId = object->mId;
        return;
    }
    const auto* component = dynamic_cast<const IComp*>(target);
    if (component == nullptr || component->mOwner == nullptr)
        return;
    mNamed = true;
    mObjectId = component->mOwner->mId;
    // Stays empty for an object, which is how Resolve tells the two kinds apart.
    mComponentType = component->GetType()->name;
}

IBase* UndoTarget::Resolve() const
{
    if (!mNamed)
        return nullptr;
    if (mComponentType.empty())
        return FindLiveObject(mObjectId);
    return FindLiveComponent(mObjectId, mComponentType.c_str());
}
