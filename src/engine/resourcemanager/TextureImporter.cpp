#include "resourcemanager/TextureImporter.h"

#include "graphics/Texture.h"
#include "resourcemanager/ImportFailure.h"
#include "resourcemanager/TResource.h"

#include <stb/stb_image.h>

#include <cstdio>
#include <memory>
#include <optional>

namespace
{
struct CloseFile
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Why the file at `path` does not decode, in the image decoder's words; none
// when it cannot be opened (missing) or decodes after all. Asked again only
// for an image that failed, so the reason is this file's, not an earlier one's.
std::optional<std::string> DecodeFailureReason(const std::string& path)
{
    const std::unique_ptr<std::FILE, CloseFile> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return std::nullopt;
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load_from_file(file.get(), &width, &height, &channels, 0);
    if (pixels != nullptr)
    {
        stbi_image_free(pixels);
        return std::nullopt;
    }
    const char* reason = stbi_failure_reason();
    return std::string(reason != nullptr ? reason : "no reason given");
}
} // namespace

std::unique_ptr<IResource> TextureImporter::Import(const std::string& path)
{
    auto texture = std::make_unique<Texture>(path);
    if (texture->mChannels == 0)
    {
        if (const std::optional<std::string> reason = DecodeFailureReason(texture->mPath))
            ReportUndecodableFile(path, "the image could not be decoded (" + *reason + ")");
    }
    return std::make_unique<TResource<Texture>>(path, std::move(texture));
}
