#include "resourcemanager/AudioImporter.h"

#include "audio/ChannelPool.h"
#include "resourcemanager/ImportFailure.h"
#include "resourcemanager/MAudio.h"
#include "resourcemanager/TResource.h"
#include "soundlib/Decoder.h"

#include <string>

namespace
{
// Every engine sound loops until its channel is told to play once.
constexpr unsigned kEngineSoundMode = soundlib::kModeLoopNormal | soundlib::kMode2D;

// Names a sound file that is there but gave no sound; a missing one stays
// silent, as a missing picture does.
void ReportFailedSound(const std::string& path, soundlib::Result result)
{
    switch (result)
    {
    case soundlib::kErrFileNotFound:
        return;
    case soundlib::kErrFormat:
        ReportUndecodableFile(path, "the sound could not be decoded (" +
                                        soundlib::LastDecodeError() + ")");
        return;
    case soundlib::kErrMemory:
        ReportUndecodableFile(path, "the sound could not be decoded (out of memory)");
        return;
    default:
        ReportUndecodableFile(path, "the sound could not be created (sound library error " +
                                        std::to_string(static_cast<int>(result)) + ")");
        return;
    }
}

// The decoded sound of `path`; null without a sound system or when the file
// does not decode.
std::unique_ptr<SoundRecord> CreateSoundRecord(const std::string& path)
{
    if (gFmodSystem == nullptr)
        return nullptr;
    auto record = std::make_unique<SoundRecord>();
    record->mPath = path;
    const soundlib::Result result =
        gFmodSystem->CreateSound(path.c_str(), kEngineSoundMode, &record->mSound);
    if (record->mSound.IsNull())
    {
        ReportFailedSound(path, result);
        return nullptr;
    }
    return record;
}
} // namespace

std::unique_ptr<IResource> AudioImporter::Import(const std::string& path)
{
    return std::make_unique<TResource<MAudio>>(
        path, std::make_unique<MAudio>(path, CreateSoundRecord(path)));
}
