#pragma once
#include "JsonOut.h"

#include <memory>
#include <string>

namespace spine
{
class Atlas;
class AtlasAttachmentLoader;
class SkeletonData;
class TextureLoader;
} // namespace spine

namespace posetool
{

// An export loaded the way a program would load it, but without textures:
// the page sizes come from the atlas text. The member order destroys the data
// before the atlas it points into.
struct Export
{
    Export();
    ~Export();
    Export(const Export&) = delete;
    Export& operator=(const Export&) = delete;

    std::unique_ptr<spine::Atlas> atlas;
    std::unique_ptr<spine::AtlasAttachmentLoader> attachments;
    std::unique_ptr<spine::SkeletonData> data;
    // The export's JSON as text parsed, for what the runtime does not read
    // (null when it does not parse).
    Json raw;
};

// Null, with `error` set, when either file cannot be read or loaded.
std::unique_ptr<Export> LoadExport(const std::string& jsonPath, const std::string& atlasPath,
                                   std::string& error);

// Whole file as text; false when it cannot be read.
bool ReadText(const std::string& path, std::string& text);

} // namespace posetool
