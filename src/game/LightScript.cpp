/*
 * Turns Radius into the owner's local scale and tags the owner as a light. Radius is the source
 * and the scale is derived from it: Initialize, Update and the panel all go through ScaleToRadius.
 */
#include "game/LightScript.h"

#include "core/JsonValues.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "editor/ComponentPanel.h"
#include "game/ScriptPanel.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

namespace
{
void AddTagOnce(ZGameObject& object, const char* tag)
{
    if (!object.HasTag(tag))
        object.mTags.push_back(tag);
}

void ScaleToRadius(ZGameObject* owner, float radius)
{
    if (owner == nullptr || owner->mTransform == nullptr)
        return;
    // The scale is a diameter: a radius of 10 gives 20 on both axes.
    owner->mTransform->mLocal.scaleX = 2.0f * radius;
    owner->mTransform->mLocal.scaleY = 2.0f * radius;
}
} // namespace

void LightScript::Initialize()
{
    RegisterSelf();
    if (mOwner == nullptr)
        return;
    AddTagOnce(*mOwner, "IgnoreByRaycast");
    AddTagOnce(*mOwner, "Light");
    ScaleToRadius(mOwner, Radius);
}

void LightScript::Update()
{
    ScaleToRadius(mOwner, Radius);
}

void LightScript::ToJson(nlohmann::json& out) const
{
    out["radius"] = static_cast<double>(Radius);
}

void LightScript::FromJson(const nlohmann::json& in)
{
    Radius = ReadNumber(in.at("radius"));
}

void LightScript::Inspect()
{
    if (PanelHeader("Light Script", "Remove Light Script"))
    {
        RemoveRecorded();
        return;
    }
    FiniteDragFloat("Radius", Radius, 0.01f, 0.01f, 200.0f, "%.3f");
    // Applied here as well, so that an edit shows without waiting for an Update.
    ScaleToRadius(mOwner, Radius);
    ImGui::Separator();
}
