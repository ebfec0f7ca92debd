/*
 * Compares the owner's world height with a fixed limit on each step and loads the fader archetype
 * into the owner's space once it is passed.
 */
#include "game/BackToMenuCred.h"

#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"

#include <imgui.h>

void BackToMenuCred::Update()
{
    if (mOwner == nullptr || mOwner->mTransform == nullptr)
        return;
    // The same fade as the return dialog's Yes.
    if (mOwner->mTransform->mWorld.positionY > kEndY)
        gObjectManager.LoadArchetype("FaderToManu.json", mOwner->mSpace);
}

void BackToMenuCred::Inspect()
{
    ImGui::TextUnformatted("Back to menu");
}
