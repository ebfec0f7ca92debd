/*
 * Sends a player that overlaps the owner's box back to the ReturnPosition of its Movement
 * component. Initialize fixes BoxSize, while Update reads both positions afresh, so a moving owner
 * carries its box along but a later rescale does not change the box.
 */
#include "game/WaterScript.h"

#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "game/Checkpoint.h"
#include "game/Movement.h"
#include "physics/ShapeTests.h"

#include <imgui.h>

void WaterScript::Initialize()
{
    // Comes before the owner check, so a component without a transform is registered too; Update
    // repeats the check for itself.
    RegisterSelf();
    if (mOwner == nullptr || mOwner->mTransform == nullptr)
        return;
    const Transform& local = mOwner->mTransform->mLocal;
    BoxSize = {local.scaleX, local.scaleY};
}

void WaterScript::Update()
{
    if (mOwner == nullptr || mOwner->mTransform == nullptr)
        return;
    Player = FindSpacePlayer(*mOwner);
    if (Player == nullptr || Player->mTransform == nullptr)
        return;
    Transform& player = Player->mTransform->mLocal;
    const Transform& water = mOwner->mTransform->mLocal;
    PlayerSize = {player.scaleX, player.scaleY};
    PlayerPosition = {player.positionX, player.positionY};
    BoxPosition = {water.positionX, water.positionY};
    if (!BoxOverlap(PlayerPosition, PlayerSize.x, PlayerSize.y, BoxPosition, BoxSize.x, BoxSize.y))
        return;
    // A player without the older Movement component has nowhere to return to.
    const auto* movement = dynamic_cast<const Movement*>(Player->FindComponent("Movement"));
    // Null covers both a missing component and one of another type, since dynamic_cast yields null
    // for each.
    if (movement == nullptr)
        return;
    player.positionX = movement->ReturnPosition.x;
    player.positionY = movement->ReturnPosition.y;
}

void WaterScript::Inspect()
{
    ImGui::Separator();
    ImGui::TextUnformatted("WaterScript");
    if (ImGui::Button("Remove WaterScript"))
    {
        RemoveRecorded();
        return;
    }
    ImGui::Separator();
}
