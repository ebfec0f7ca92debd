#pragma once
#include "resourcemanager/IResource.h"

#include <memory>
#include <string>

// Makes resources of one kind from files; the ResourceManager picks the
// importer by the file's extension.
class IresourceImporter
{
public:
    IresourceImporter() = default;
    IresourceImporter(const IresourceImporter&) = delete;
    IresourceImporter& operator=(const IresourceImporter&) = delete;
    virtual ~IresourceImporter() = default;

    // A new resource for `path`. A file that cannot be read still gives one.
    virtual std::unique_ptr<IResource> Import(const std::string& path) = 0;
};
