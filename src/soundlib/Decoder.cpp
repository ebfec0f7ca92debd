#include "soundlib/Decoder.h"

#include "soundlib/Clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace soundlib
{
namespace
{
struct ChunkDeleter
{
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
} // namespace

std::string NormalizeSoundPath(const char* path)
{
    std::string normalized(path);
    std::replace(normalized.begin(), normalized.end(), '\\', '/');
    return normalized;
}

Result DecodeSoundFile(const char* path, std::vector<std::int16_t>* out)
{
    const std::string name = NormalizeSoundPath(path);
    SDL_RWops* file = SDL_RWFromFile(name.c_str(), "rb");
    if (file == nullptr)
    {
        return kErrFileNotFound;
    }
    // Closes the file whether or not decoding succeeds.
    const std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk(Mix_LoadWAV_RW(file, 1));
    if (!chunk)
    {
        return kErrFormat;
    }
    constexpr std::size_t kFrameBytes = sizeof(std::int16_t) * kOutputChannels;
    const std::size_t sampleCount = chunk->alen / kFrameBytes * kOutputChannels;
    out->resize(sampleCount);
    if (sampleCount > 0)
    {
        std::memcpy(out->data(), chunk->abuf, sampleCount * sizeof(std::int16_t));
    }
    return kOk;
}
} // namespace soundlib
