/*
 * Puts a removed component back from a JSON copy taken while it was still attached. The owner is
 * kept as an id and looked up again at each step, so the record still works after the owner was
 * deleted and rebuilt with its old id. MakeInverse has to run before Apply: afterwards the owner
 * has a component of that type, and the result would be null.
 */
#include "editor/DeleteComp.h"

#include "core/IComp.h"
#include "core/ZGameObject.h"
#include "editor/ComponentAdd.h"
#include "editor/LiveObjects.h"
#include "factory/Factory.h"

#include <string>

void DeleteComp::Capture(IBase* source)
{
    const auto* component = dynamic_cast<const IComp*>(source);
    if (component == nullptr || component->mOwner == nullptr)
        return;
    mOwnerId = component->mOwner->mId;
    mJson = nlohmann::json::object();
    component->ToJson(mJson);
    // Set after ToJson, so this name wins over anything the component wrote under the same key.
    mJson[".type"] = component->GetType()->name;
}

bool DeleteComp::CanApply(IBase* /*target*/) const
{
    return mOwnerId >= 0 && mJson.is_object() && FindLiveObject(mOwnerId) != nullptr;
}

void DeleteComp::Apply(IBase* /*target*/)
{
    ZGameObject* owner = FindLiveObject(mOwnerId);
    if (owner == nullptr)
        return;
    const std::string type = mJson.at(".type").get<std::string>();
    std::unique_ptr<IComp> component = Factory::GetInstance()->CreateComponent(type.c_str());
    if (component == nullptr)
        return;
    component->FromJson(mJson);
    owner->AddComponent(std::move(component)); // discarded when the owner has one
}

std::unique_ptr<GenericBlock> DeleteComp::MakeInverse(IBase* /*target*/)
{
    ZGameObject* owner = FindLiveObject(mOwnerId);
    const auto type = mJson.find(".type");
    if (owner == nullptr || type == mJson.end() || !type->is_string())
        return nullptr;
    const std::string name = type->get<std::string>();
    if (owner->FindComponent(name.c_str()) != nullptr)
        return nullptr;
    auto inverse = std::make_unique<ComponentAdd>();
    inverse->mOwnerId = mOwnerId;
    inverse->mType = name;
    return inverse;
}
