/*
 * Breaks a jar when Update finds the player near or when Break is called directly. Initialize adds
 * the two tags that Break later takes off, and the Broken flag stops both further updates and a
 * second Break.
 */
#include "game/VasijaComp.h"

#include "audio/OneShotSounds.h"
#include "core/TransformComp.h"
#include "core/WorldQueries.h"
#include "core/ZGameObject.h"
#include "game/GameplaySound.h"
#include "graphics/Renderable.h"

#include <algorithm>
#include <cmath>
#include <imgui.h>
#include <string>
#include <vector>

namespace
{
constexpr const char* kBrokenJar = "Data/Sprites/Jar_Broken.png";
constexpr const char* kBreakSound = "VasijaSound.json";

void AddTagOnce(ZGameObject& object, const char* tag)
{
    if (!object.HasTag(tag))
        object.mTags.push_back(tag);
}

void RemoveFirstTag(ZGameObject& object, const char* tag)
{
    std::vector<std::string>& tags = object.mTags;
    // Erases one match only, which is enough for tags added through AddTagOnce.
    const auto found = std::find(tags.begin(), tags.end(), tag);
    if (found != tags.end())
        tags.erase(found);
}

float WorldDistance(const ZGameObject& a, const ZGameObject& b)
{
    const Transform& p = a.mTransform->mWorld;
    const Transform& q = b.mTransform->mWorld;
    return std::hypot(p.positionX - q.positionX, p.positionY - q.positionY);
}
} // namespace

void VasijaComp::Initialize()
{
    if (mOwner == nullptr)
        return;
    AddTagOnce(*mOwner, "Target");
    AddTagOnce(*mOwner, "Vasija");
    RegisterSelf();
}

void VasijaComp::Update()
{
    // A broken jar has nothing left to do: spare the world search.
    if (Broken || mOwner == nullptr || mOwner->mTransform == nullptr)
        return;
    // Looked up anew at each update, so no pointer to the player is kept between steps.
    const ZGameObject* player = FindWithComponent("MovementStates");
    if (player == nullptr || player->mTransform == nullptr)
        return;
    // The limit is inclusive: with scale x 3, a player offset by (0, 3) breaks the jar, while (3,
    // 1), about 3.16 away, does not.
    if (WorldDistance(*player, *mOwner) <= mOwner->mTransform->mLocal.scaleX)
        Break();
}

void VasijaComp::Break()
{
    if (Broken)
        return;
    // Set before anything is activated or spawned, so a Break called again from those calls
    // returns at once.
    Broken = true;
    if (mOwner == nullptr)
        return;
    RemoveFirstTag(*mOwner, "Vasija");
    RemoveFirstTag(*mOwner, "Target");

    // The noise source and the sprite are each optional: a null cast skips that part and the rest
    // still runs.
    if (auto* noise = dynamic_cast<GameplaySound*>(mOwner->FindComponent("GameplaySound")))
        noise->Activate();
    if (auto* sprite = dynamic_cast<Renderable*>(mOwner->FindComponent("Renderable")))
    {
        sprite->SetDayTexture(kBrokenJar);
        sprite->SetNightTexture(kBrokenJar);
    }
    // At the jar's world position, which Activate left as it was.
    SpawnSoundArchetype(kBreakSound, mOwner);
}

void VasijaComp::Inspect()
{
    ImGui::Separator();
    ImGui::TextUnformatted("Vasija Comp Script");
    if (ImGui::Button("Remove VasijaComp"))
        RemoveRecorded();
}
