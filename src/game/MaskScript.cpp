/*
 * Tags its owner as a mask and a target, and carries the grabable flag between the level file, the
 * editor panel and the game. The owner must be set before Initialize, which uses it directly.
 */
#include "game/MaskScript.h"

#include "core/ZGameObject.h"
#include "graphics/Renderable.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

namespace
{
void AddTagOnce(ZGameObject& object, const char* tag)
{
    if (!object.HasTag(tag))
        object.mTags.push_back(tag);
}
} // namespace

void MaskScript::Initialize()
{
    AddTagOnce(*mOwner, "Target");
    AddTagOnce(*mOwner, "Mask");
    RegisterSelf();
    // Looked up here only: a sprite added afterwards is not noticed until Initialize runs again.
    Sprite = dynamic_cast<Renderable*>(mOwner->FindComponent("Renderable"));
}

void MaskScript::Update()
{
    // Overrides what the file or the panel set, so a loaded false lasts only until the first
    // update.
    Grabable = true;
}

void MaskScript::ToJson(nlohmann::json& out) const
{
    out["grabable"] = Grabable;
}

void MaskScript::FromJson(const nlohmann::json& in)
{
    // get<bool> accepts only a boolean ("type must be boolean, but is ...").
    Grabable = in.at("grabable").get<bool>();
}

void MaskScript::Inspect()
{
    ImGui::Separator();
    ImGui::TextUnformatted("Mask Script");
    if (ImGui::Button("Remove Mask Script"))
    {
        RemoveRecorded();
        return;
    }
    ImGui::Checkbox("Grabable", &Grabable);
    ImGui::Separator();
}
