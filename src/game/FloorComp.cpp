/*
 * Tags the owner as floor, at most once however often Initialize runs, and draws a panel whose
 * button removes the component.
 */
#include "game/FloorComp.h"

#include "core/ZGameObject.h"

#include <imgui.h>

void FloorComp::Initialize()
{
    if (mOwner != nullptr && !mOwner->HasTag("Floor"))
        mOwner->mTags.push_back("Floor");
}

void FloorComp::Inspect()
{
    ImGui::Separator();
    ImGui::TextUnformatted("FloorComponent");
    if (ImGui::Button("Remove FloorComponent"))
    {
        RemoveRecorded();
        return;
    }
    ImGui::Separator();
}
