#include "resourcemanager/AudioImporter.h"

#include "audio/ChannelPool.h"
#include "resourcemanager/MAudio.h"
#include "resourcemanager/TResource.h"

namespace
{
// Every engine sound loops until its channel is told to play once.
constexpr unsigned kEngineSoundMode = soundlib::kModeLoopNormal | soundlib::kMode2D;

// The decoded sound of `path`; null without a sound system or when the file
// does not decode.
std::unique_ptr<SoundRecord> CreateSoundRecord(const std::string& path)
{
    if (gFmodSystem == nullptr)
        return nullptr;
    auto record = std::make_unique<SoundRecord>();
    record->mPath = path;
    gFmodSystem->CreateSound(path.c_str(), kEngineSoundMode, &record->mSound);
    if (record->mSound.IsNull())
        return nullptr;
    return record;
}
} // namespace

std::unique_ptr<IResource> AudioImporter::Import(const std::string& path)
{
    return std::make_unique<TResource<MAudio>>(
        path, std::make_unique<MAudio>(path, CreateSoundRecord(path)));
}
