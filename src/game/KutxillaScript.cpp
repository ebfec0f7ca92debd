/*
 * Keeps its owner on the player's local position: each update looks the player up again and copies
 * two coordinates.
 */
#include "game/KutxillaScript.h"

#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "game/Checkpoint.h"

#include <imgui.h>

void KutxillaScript::Initialize()
{
    RegisterSelf();
    if (mOwner != nullptr && !mOwner->HasTag("KUTXILA"))
        mOwner->mTags.push_back("KUTXILA");
}

void KutxillaScript::Update()
{
    FollowPlayer();
}

void KutxillaScript::FollowPlayer()
{
    if (mOwner == nullptr)
        return;
    // Searched again at every step, so Player becomes null on the first step that finds no player.
    Player = FindSpacePlayer(*mOwner);
    if (Player == nullptr)
        return;
    const Transform& player = Player->mTransform->mLocal;
    Transform& box = mOwner->mTransform->mLocal;
    // Only x and y are copied; depth, scale and rotation stay the box's own.
    box.positionX = player.positionX;
    box.positionY = player.positionY;
}

void KutxillaScript::Inspect()
{
    ImGui::TextUnformatted("KutxilaScript");
    if (ImGui::Button("Remove Kutxilascript"))
        RemoveRecorded();
}
