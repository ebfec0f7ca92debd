/*
 * Keeps one creator per type name and builds components by looking the name up.
 */
#include "factory/Factory.h"

void Factory::AddCreator(const char* name, std::unique_ptr<ICreator> creator)
{
    if (name == nullptr || creator == nullptr)
        return;
    // On a duplicate name the map is unchanged and the creator dies with the parameter.
    mCreators.try_emplace(name, std::move(creator));
}

std::unique_ptr<IComp> Factory::CreateComponent(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    auto it = mCreators.find(name);
    if (it == mCreators.end())
        return nullptr;
    return it->second->Create();
}
