/*
 * Undoes the adding of a component by remembering the owner's id and the type name instead of
 * pointers, which a deletion would leave dangling. Capture fills both, the other methods look the
 * owner up afresh, and the target argument is not used. MakeInverse has to run before Apply,
 * because it captures the component that Apply frees.
 */
#include "editor/ComponentAdd.h"

#include "core/IComp.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "editor/DeleteComp.h"
#include "editor/LiveObjects.h"

void ComponentAdd::Capture(IBase* source)
{
    const auto* component = dynamic_cast<const IComp*>(source);
    if (component == nullptr || component->mOwner == nullptr)
        return;
    mOwnerId = component->mOwner->mId;
    mType = component->GetType()->name;
}

bool ComponentAdd::CanApply(IBase* /*target*/) const
{
    return mOwnerId >= 0 && FindLiveObject(mOwnerId) != nullptr;
}

void ComponentAdd::Apply(IBase* /*target*/)
{
    ZGameObject* owner = FindLiveObject(mOwnerId);
    if (owner == nullptr)
        return;
    // One at a time: a Shutdown may change the list.
    for (;;)
    {
        IComp* found = nullptr;
        for (const auto& component : owner->mComponents)
            if (component.get() != owner->mTransform && component->GetType()->name == mType)
            {
                found = component.get();
                break;
            }
        if (found == nullptr)
            return;
        // Shutdown comes first because RemoveComponent clears mOwner and does not shut down.
        // Should Shutdown detach the component itself, RemoveComponent finds no match and returns
        // null.
        found->Shutdown();
        owner->RemoveComponent(found); // freed here: the records hold JSON, not components
    }
}

std::unique_ptr<GenericBlock> ComponentAdd::MakeInverse(IBase* /*target*/)
{
    ZGameObject* owner = FindLiveObject(mOwnerId);
    if (owner == nullptr)
        return nullptr;
    IComp* component = owner->FindComponent(mType.c_str());
    if (component == nullptr || component == owner->mTransform)
        return nullptr;
    auto inverse = std::make_unique<DeleteComp>();
    inverse->Capture(component);
    return inverse;
}
