/*
 * Loads an exported skeleton and its atlas into one Export. Each step needs the one before: the
 * atlas, the loader that looks attachments up in it, then the skeleton data read through that
 * loader. A failure there returns null with a message. The JSON is then read again as a plain
 * tree, where a failure only leaves `raw` null.
 */
#include "Export.h"

#include "spine/Atlas.h"
#include "spine/AttachmentLoader.h"
#include "spine/SkeletonData.h"
#include "spine/SkeletonJson.h"

#include <fstream>
#include <sstream>

namespace posetool
{

// Defined here, where the types the header only declares are complete, as unique_ptr needs to
// delete them.
Export::Export() = default;
Export::~Export() = default;

bool ReadText(const std::string& path, std::string& text)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream buffer;
    buffer << file.rdbuf();
    if (file.bad())
        return false;
    text = buffer.str();
    return true;
}

std::unique_ptr<Export> LoadExport(const std::string& jsonPath, const std::string& atlasPath,
                                   std::string& error)
{
    auto loaded = std::make_unique<Export>();
    std::string atlasError;
    loaded->atlas = spine::Atlas::FromFile(atlasPath, nullptr, &atlasError);
    if (!loaded->atlas)
    {
        // The runtime's messages name the file already.
        error = atlasError.empty() ? atlasPath + ": cannot load the atlas" : atlasError;
        return nullptr;
    }
    loaded->attachments = std::make_unique<spine::AtlasAttachmentLoader>(*loaded->atlas);
    spine::SkeletonJson reader(*loaded->attachments);
    reader.SetScale(1.0f);
    loaded->data = reader.ReadSkeletonDataFile(jsonPath);
    if (!loaded->data)
    {
        error =
            reader.GetError().empty() ? jsonPath + ": cannot load the skeleton" : reader.GetError();
        return nullptr;
    }
    std::string text;
    if (ReadText(jsonPath, text))
    {
        // Parses without exceptions; bad text gives a discarded value instead.
        loaded->raw = Json::parse(text, nullptr, false);
        if (loaded->raw.is_discarded())
            loaded->raw = Json();
    }
    return loaded;
}

} // namespace posetool
