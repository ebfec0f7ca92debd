/*
 * Gives menu items a default action that does nothing and a shared way to lay a fade object over
 * the screen.
 */
#include "game/OptComp.h"

#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"

void OptComp::Activate() {}

void OptComp::SpawnFader(const std::string& fileName) const
{
    if (mOwner == nullptr || mOwner->mSpace == nullptr)
        return;
    ZGameObject* fader = gObjectManager.LoadArchetype(fileName, mOwner->mSpace);
    if (fader == nullptr || fader->mTransform == nullptr)
        return;
    const Transform& at = mOwner->mTransform->mLocal;
    // Both blocks get the same values, so neither waits for a recomputation.
    for (Transform* block : {&fader->mTransform->mLocal, &fader->mTransform->mWorld})
    {
        block->zOrder = 50.0f;
        block->positionX = at.positionX;
        block->positionY = at.positionY;
        block->scaleX = 800.0f;
        block->scaleY = 400.0f;
    }
    // Sorting has to follow the Z-order change above.
    mOwner->mSpace->SortChildrenByZ();
}
