#pragma once
#include "resourcemanager/IresourceImporter.h"

// Images (jpg, png, jpeg) as TResource<Texture>. A file that is there but
// does not decode is reported (ReportUndecodableFile); its texture is the
// empty one a failed read gives.
class TextureImporter : public IresourceImporter
{
public:
    std::unique_ptr<IResource> Import(const std::string& path) override;
};
