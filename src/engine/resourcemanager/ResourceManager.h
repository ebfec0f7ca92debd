#pragma once
#include "core/ISystem.h"

#include <map>
#include <string>

class IResource;

// Keeps every loaded resource for the life of the process, keyed by the path
// it was first asked for under.
class ResourceManager : public ISystem
{
public:
    ZENTRIK_TYPE(ResourceManager, ISystem)
    ZENTRIK_SYSTEM(ResourceManager)

    // Registers the importers.
    bool Initialize() override;

    // Writes the loaded paths to "Data/" + fileName as {"..filenames": [...]}
    // (null when nothing is loaded). The old file is replaced only once the
    // new one is complete.
    void SaveResourceList(const std::string& fileName) const;

    std::map<std::string, IResource*> mResources; // path -> resource, byte-wise order
};
