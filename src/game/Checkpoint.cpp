/*
 * Sets the player's respawn point while the player overlaps a box, and holds the box helpers that
 * other trigger scripts share. Initialize captures the box once; each active Update then finds the
 * player, tests the overlap and writes to the player's MovementStates.
 */
#include "game/Checkpoint.h"

#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "game/MovementStates.h"
#include "physics/ShapeTests.h"

#include <imgui.h>
#include <vector>

void InitializeTriggerBox(Animator& script, Vec2& boxCentre, Vec2& boxSize)
{
    // Registration comes before the transform check, so a script without a transform still joins
    // the list and keeps the box it had.
    script.RegisterSelf();
    if (script.mOwner == nullptr || script.mOwner->mTransform == nullptr)
        return;
    const Transform& local = script.mOwner->mTransform->mLocal;
    boxCentre = {local.positionX, local.positionY};
    boxSize = {local.scaleX, local.scaleY};
}

ZGameObject* FindSpacePlayer(const ZGameObject& owner)
{
    if (owner.mSpace == nullptr)
        return nullptr;
    const std::vector<ZGameObject*> players = owner.mSpace->CollectWithTag("Player");
    return players.empty() ? nullptr : players.front();
}

bool PlayerOverlapsBox(const ZGameObject& player, Vec2 boxCentre, Vec2 boxSize)
{
    if (player.mTransform == nullptr)
        return false;
    const Transform& local = player.mTransform->mLocal;
    return BoxOverlap({local.positionX, local.positionY}, local.scaleX, local.scaleY, boxCentre,
                      boxSize.x, boxSize.y);
}

void Checkpoint::Initialize()
{
    InitializeTriggerBox(*this, BoxCentre, BoxSize);
}

void Checkpoint::Update()
{
    if (!mActive || mOwner == nullptr || mOwner->mTransform == nullptr)
        return;
    // Looked up afresh at each active step, so a replaced player is picked up and no old pointer
    // is used.
    Player = FindSpacePlayer(*mOwner);
    if (Player == nullptr || !PlayerOverlapsBox(*Player, BoxCentre, BoxSize))
        return;
    // A player without its controller has no respawn point to set.
    auto* states = Player->GetComponent<MovementStates>();
    if (states == nullptr)
        return;
    const Transform& world = mOwner->mTransform->mWorld;
    // Half the height below the centre: at y 3 with height 2 the point is at y 2.
    states->RespawnPoint = {world.positionX, world.positionY - world.scaleY / 2.0f};
}

void Checkpoint::Inspect()
{
    ImGui::Separator();
    ImGui::TextUnformatted("Checkpoint");
    if (ImGui::Button("Remove Checkpoint"))
    {
        RemoveRecorded();
        return;
    }
    ImGui::Separator();
}
