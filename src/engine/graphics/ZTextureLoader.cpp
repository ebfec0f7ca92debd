#include "graphics/ZTextureLoader.h"

#include "core/FilePath.h"
#include "graphics/Texture.h"
#include "resourcemanager/ResourceManager.h"

#include <cstdio>

void ZTextureLoader::Load(spine::AtlasPage& page, const std::string& path)
{
    ResourceManager& resources = *ResourceManager::GetInstance();
    const std::string file = ForwardSlashes(path);
    TResource<Texture>* resource = resources.GetTexture(file);
    if (resource == nullptr)
    {
        resources.Load(file);
        resource = resources.GetTexture(file);
    }
    // An image that failed to decode still has a (0 x 0) texture; taking its
    // size would divide every region's UVs by zero.
    Texture* texture = resource != nullptr ? resource->Get() : nullptr;
    if (texture == nullptr || texture->mWidth <= 0 || texture->mHeight <= 0)
    {
        std::printf("%s", "ERROR! Could not load atlas/n");
        std::fflush(stdout);
        return;
    }
    page.rendererObject = resource;
    page.width = texture->mWidth;
    page.height = texture->mHeight;
}

void ZTextureLoader::Unload(void* /*rendererObject*/) {}

ZTextureLoader& TheTextureLoader()
{
    static ZTextureLoader loader;
    return loader;
}
