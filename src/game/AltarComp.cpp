/*
 * Tags its owner so that target searches find it.
 */
#include "game/AltarComp.h"

#include "core/ZGameObject.h"

#include <imgui.h>

namespace
{
void AddTagOnce(ZGameObject& object, const char* tag)
{
    if (!object.HasTag(tag))
        object.mTags.push_back(tag);
}
} // namespace

void AltarComp::Initialize()
{
    if (mOwner == nullptr)
        return;
    // Aiming::FindTargets looks for exactly this tag, so without it the altar could not be picked.
    AddTagOnce(*mOwner, "Target");
    AddTagOnce(*mOwner, "Altar");
    RegisterSelf();
}

void AltarComp::Inspect()
{
    ImGui::Separator();
    ImGui::TextUnformatted("Altar");
    if (ImGui::Button("Remove Altar"))
        RemoveRecorded();
}
