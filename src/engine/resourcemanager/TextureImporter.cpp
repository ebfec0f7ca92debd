#include "resourcemanager/TextureImporter.h"

#include "graphics/Texture.h"
#include "resourcemanager/TResource.h"

std::unique_ptr<IResource> TextureImporter::Import(const std::string& path)
{
    return std::make_unique<TResource<Texture>>(path, std::make_unique<Texture>(path));
}
