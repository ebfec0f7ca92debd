#include "resourcemanager/ResourceManager.h"

#include "core/AtomicFile.h"

#include <iostream>
#include <nlohmann/json.hpp>

bool ResourceManager::Initialize()
{
    // Textures and sounds get their importers with the resource types.
    return true;
}

void ResourceManager::SaveResourceList(const std::string& fileName) const
{
    std::cout << "DEBUG: Saving resources" << std::endl;
    nlohmann::json list = nullptr;
    for (const auto& [path, resource] : mResources)
        list.push_back({{".name", path}});
    const nlohmann::json file = {{"..filenames", list}};
    WriteFileAtomically("Data/" + fileName, file.dump(4));
}
