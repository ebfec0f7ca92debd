#pragma once
#include "resourcemanager/IresourceImporter.h"

// Images (jpg, png, jpeg) as TResource<Texture>.
class TextureImporter : public IresourceImporter
{
public:
    std::unique_ptr<IResource> Import(const std::string& path) override;
};
