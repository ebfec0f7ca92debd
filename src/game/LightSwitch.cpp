#include "game/LightSwitch.h"

#include "core/ZGameObject.h"
#include "editor/ComponentPanel.h"
#include "graphics/Lighting.h"
#include "graphics/Renderable.h"

#include <algorithm>
#include <imgui.h>
#include <nlohmann/json.hpp>

namespace
{
void AddTagOnce(ZGameObject& object, const char* tag)
{
    if (!object.HasTag(tag))
        object.mTags.push_back(tag);
}

void RemoveFirstTag(ZGameObject& object, const char* tag)
{
    const auto found = std::find(object.mTags.begin(), object.mTags.end(), tag);
    if (found != object.mTags.end())
        object.mTags.erase(found);
}

void Flip(IComp& component)
{
    component.SetActive(!component.mActive);
}
} // namespace

void LightSwitch::Initialize()
{
    RegisterSelf();
    if (mOwner == nullptr)
        return;
    AddTagOnce(*mOwner, "Switch");
    if (IsTarget)
        AddTagOnce(*mOwner, "Target");
}

void LightSwitch::ToJson(nlohmann::json& out) const
{
    out["Target"] = IsTarget;
}

void LightSwitch::FromJson(const nlohmann::json& in)
{
    // get<bool> accepts only a boolean ("type must be boolean, but is ...").
    IsTarget = in.at("Target").get<bool>();
}

void LightSwitch::Inspect()
{
    if (PanelHeader("LightSwitcher", "Remove Light Switcher"))
    {
        RemoveRecorded();
        return;
    }
    ImGui::Checkbox("Target?", &IsTarget);
    if (mOwner != nullptr)
    {
        if (IsTarget)
            AddTagOnce(*mOwner, "Target");
        else
            RemoveFirstTag(*mOwner, "Target");
    }
    ImGui::Separator();
}

void LightSwitch::Toggle()
{
    if (mOwner == nullptr)
        return;
    // Looked up by exact type name: the component is a Lighting.
    if (auto* lighting = static_cast<Lighting*>(mOwner->FindComponent("Lighting")))
    {
        // A Lighting added outside loading has no light object before its
        // first Render (none at all without a camera in the space). Only an
        // active Lighting makes one, and it starts on: flipping the Lighting
        // alone keeps the two in step.
        if (lighting->mLightRenderable != nullptr)
            Flip(*lighting->mLightRenderable);
        Flip(*lighting);
    }
    if (IComp* sprite = mOwner->FindComponent("Renderable"))
        Flip(*sprite);
}
