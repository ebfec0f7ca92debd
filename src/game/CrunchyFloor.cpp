/*
 * Tags the owner as a crunchy floor, then registers the script; without an owner it does neither.
 */
#include "game/CrunchyFloor.h"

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

void CrunchyFloor::Initialize()
{
    if (mOwner == nullptr)
        return;
    AddTagOnce(*mOwner, "FloorComp");
    AddTagOnce(*mOwner, "CrunchyFloor");
    RegisterSelf();
}

void CrunchyFloor::Inspect()
{
    ImGui::Separator();
    ImGui::TextUnformatted("CrunchyFloor Script");
    // Nothing is drawn after the button, so no early return is needed.
    if (ImGui::Button("Remove CrunchyFloor"))
        RemoveRecorded();
}
