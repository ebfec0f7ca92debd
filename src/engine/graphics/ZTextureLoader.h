#pragma once
#include "spine/Atlas.h"

// Gives skeleton atlas pages the resource manager's textures. Textures stay
// with the resource manager for the life of the process, so unloading a page
// releases nothing.
class ZTextureLoader : public spine::TextureLoader
{
public:
    ~ZTextureLoader() override = default;
    // The page's renderer object becomes the page image's TResource<Texture>
    // and its size the image's; a page whose image cannot be loaded keeps no
    // texture (and the size the atlas gives).
    void Load(spine::AtlasPage& page, const std::string& path) override;
    void Unload(void* rendererObject) override;
};

// The one loader every atlas of the program is built with.
ZTextureLoader& TheTextureLoader();
