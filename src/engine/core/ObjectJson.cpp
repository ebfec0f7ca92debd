// Object trees: how a ZGameObject is written to and read from JSON.
#include "core/JsonChecks.h"
#include "core/JsonValues.h"
#include "core/MaskSpace.h"
#include "core/NameIndex.h"
#include "core/ObjectNames.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "factory/Factory.h"

#include <nlohmann/json.hpp>

using nlohmann::json;

void ZGameObject::ToJson(json& out) const
{
    // A mask space is never saved; a destroyed object has nothing left to save.
    if (dynamic_cast<const MaskSpace*>(this) != nullptr || mTransform == nullptr)
        return;
    const Transform& local = mTransform->mLocal;
    out[".name"] = mName;
    out["Position"] = Vec2ToJson({local.positionX, local.positionY});
    out["Scale"] = Vec2ToJson({local.scaleX, local.scaleY});
    out["Orientation"] = local.rotation;
    out["Z-Order"] = local.zOrder;

    json& comps = out["comps"] = json::array();
    for (const auto& component : mComponents)
    {
        json entry;
        entry[".type"] = component->GetType()->name;
        component->ToJson(entry);
        comps.push_back(std::move(entry));
    }

    json& children = out["children"] = nullptr;
    for (const ZGameObject* child : mChildren)
    {
        json entry;
        entry[".Obj:"] = nullptr;
        child->ToJson(entry);
        children.push_back(std::move(entry));
    }
}

void ZGameObject::FromJson(const json& in)
{
    const NameIndex::Scope names;
    FromJsonAtDepth(in, 0);
}

void ZGameObject::FromJsonAtDepth(const json& in, int depth)
{
    // Deeper trees than any level needs would only exhaust the stack.
    if (depth > kMaxTreeDepth)
        throw json::other_error::create(
            501, "object tree nested deeper than " + std::to_string(kMaxTreeDepth) + " levels",
            &in);

    // The index cannot follow the children freed here (a fresh object has
    // none).
    if (!mChildren.empty())
        if (NameIndex* names = NameIndex::Current())
            names->Invalidate();
    DestroySubtree();
    SetUniqueName(this, in.at(".name").get<std::string>(), 0);
    const json& comps = RequireArray(in.at("comps"));
    const json& children = in.at("children");

    Transform& local = mTransform->mLocal;
    const Vec2 position = Vec2FromJson(in.at("Position"));
    local.positionX = position.x;
    local.positionY = position.y;
    UpdateWorldTransform();
    const Vec2 scale = Vec2FromJson(in.at("Scale"));
    local.scaleX = scale.x;
    local.scaleY = scale.y;
    local.rotation = ReadNumber(in.at("Orientation"));
    UpdateWorldTransform();
    local.zOrder = ReadNumber(in.at("Z-Order"));

    for (const json& entry : RequireArrayOrNull(children))
    {
        auto* child = new ZGameObject();
        child->SetParent(this); // from here the tree owns it, also if reading fails
        child->mSpace = mSpace;
        child->FromJsonAtDepth(entry, depth + 1);
    }
    ReadComponents(comps);
}

void ZGameObject::ReadComponents(const json& comps)
{
    const Factory& factory = *Factory::GetInstance();
    for (const json& entry : comps)
    {
        const std::string type = entry.at(".type").get<std::string>();
        std::unique_ptr<IComp> component = factory.CreateComponent(type.c_str());
        if (component == nullptr)
            continue;
        component->FromJson(entry);
        // A second component of a type the object has already is dropped.
        if (FindSameTypeComponent(component.get()) != nullptr)
            continue;
        AddComponent(std::move(component));
    }
}
