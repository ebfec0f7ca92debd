#include "game/Checkpoint.h"

#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "game/MovementStates.h"
#include "physics/ShapeTests.h"

#include <vector>

namespace
{
// The first object tagged "Player" below the space, depth first; null when
// there is none.
ZGameObject* FindPlayer(const ZGameObject& owner)
{
    if (owner.mSpace == nullptr)
        return nullptr;
    const std::vector<ZGameObject*> players = owner.mSpace->CollectWithTag("Player");
    return players.empty() ? nullptr : players.front();
}
} // namespace

void Checkpoint::Initialize()
{
    RegisterSelf();
    if (mOwner == nullptr || mOwner->mTransform == nullptr)
        return;
    const Transform& local = mOwner->mTransform->mLocal;
    BoxCentre = {local.positionX, local.positionY};
    BoxSize = {local.scaleX, local.scaleY};
}

void Checkpoint::Update()
{
    if (!mActive || mOwner == nullptr || mOwner->mTransform == nullptr)
        return;
    Player = FindPlayer(*mOwner);
    if (Player == nullptr || Player->mTransform == nullptr)
        return;
    const Transform& player = Player->mTransform->mLocal;
    if (!BoxOverlap({player.positionX, player.positionY}, player.scaleX, player.scaleY, BoxCentre,
                    BoxSize.x, BoxSize.y))
        return;
    // A player without its controller has no respawn point to set.
    auto* states = Player->GetComponent<MovementStates>();
    if (states == nullptr)
        return;
    const Transform& world = mOwner->mTransform->mWorld;
    states->RespawnPoint = {world.positionX, world.positionY - world.scaleY / 2.0f};
}

void Checkpoint::Inspect() {}
