/*
 * Gives its owner the tag "WOOD" without duplicating it, and draws a panel that can remove the
 * component.
 */
#include "game/WoodScript.h"

#include "core/ZGameObject.h"

#include <imgui.h>

void WoodScript::Initialize()
{
    if (mOwner != nullptr && !mOwner->HasTag("WOOD"))
        mOwner->mTags.push_back("WOOD");
}

void WoodScript::Inspect()
{
    ImGui::TextUnformatted("Wood Script");
    if (ImGui::Button("Remove Wood Script"))
        RemoveRecorded();
}
