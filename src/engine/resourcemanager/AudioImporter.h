#pragma once
#include "resourcemanager/IresourceImporter.h"

// Sounds (mp3, ogg, vcl) as TResource<MAudio>. The sound is decoded through
// gFmodSystem at import; without a sound system the MAudio has no record. A
// file that is there but gives no sound is reported (ReportUndecodableFile)
// and also leaves the record null.
class AudioImporter : public IresourceImporter
{
public:
    std::unique_ptr<IResource> Import(const std::string& path) override;
};
