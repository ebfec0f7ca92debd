/*
 * Tags its owner as it initializes and draws a small editor panel.
 */
#include "game/TargetComp.h"

#include "core/ZGameObject.h"

#include <imgui.h>

void TargetComp::Initialize()
{
    if (mOwner != nullptr && !mOwner->HasTag("Target"))
        mOwner->mTags.push_back("Target");
}

void TargetComp::Inspect()
{
    ImGui::Separator();
    ImGui::TextUnformatted("TargetComponent");
    if (ImGui::Button("Remove TargetComponent"))
    {
        // Returns at once, leaving out the closing separator.
        RemoveRecorded();
        return;
    }
    ImGui::Separator();
}
