#include "game/TargetHighligher.h"

#include "core/TransformComp.h"
#include "core/WorldQueries.h"
#include "core/ZGameObject.h"
#include "game/MovementStates.h"
#include "graphics/SpineSkeletonComp.h"
#include "spine/AnimationState.h"

namespace
{
// The marker's animation runs three times as fast as authored.
constexpr float kMarkerTimeScale = 3.0f;

ZGameObject* FirstPlayer()
{
    const std::vector<ZGameObject*> players = FindAllWithTag("Player");
    return players.empty() ? nullptr : players.front();
}
} // namespace

void TargetHighligher::Initialize()
{
    RegisterSelf();
    Player = FirstPlayer();
}

void TargetHighligher::Update()
{
    if (Player == nullptr)
    {
        Player = FirstPlayer();
        return;
    }
    // A player without the player script (an object with only the older
    // Movement is tagged "Player" too) highlights nothing, and a marker
    // without its skeleton has nothing to show.
    const auto* states = dynamic_cast<MovementStates*>(Player->FindComponent("MovementStates"));
    auto* skeleton = dynamic_cast<SpineSkeletonComp*>(mOwner->FindComponent("SpineSkeletonComp"));
    if (states == nullptr || skeleton == nullptr || skeleton->mAnimationState == nullptr)
    {
        MoveMarker(kHiddenPosition, kHiddenPosition);
        return;
    }
    skeleton->mAnimationState->SetTimeScale(kMarkerTimeScale);
    const ZGameObject* target = states->HighlightedTarget;
    if (target == nullptr)
    {
        MoveMarker(kHiddenPosition, kHiddenPosition);
        return;
    }
    const Transform& world = target->mTransform->mWorld;
    MoveMarker(world.positionX, world.positionY);
}

void TargetHighligher::Inspect() {}

void TargetHighligher::MoveMarker(float x, float y)
{
    Transform& world = mOwner->mTransform->mWorld;
    world.positionX = x;
    world.positionY = y;
}
