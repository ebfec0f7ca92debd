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

struct FileCloser
{
    void operator()(SDL_RWops* file) const { SDL_RWclose(file); }
};

thread_local std::string tLastError;

// Records SDL's message for the failure that just happened.
Result Failed(Result result)
{
    tLastError = SDL_GetError();
    return result;
}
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
    const std::unique_ptr<SDL_RWops, FileCloser> file(SDL_RWFromFile(name.c_str(), "rb"));
    if (!file)
    {
        return Failed(kErrFileNotFound);
    }
    // The file stays ours: SDL_mixer does not close a stream it was handed on
    // every failure path (a file of 4 to 11 bytes), so it is never handed over.
    const std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk(Mix_LoadWAV_RW(file.get(), 0));
    if (!chunk)
    {
        return Failed(kErrFormat);
    }
    constexpr std::size_t kFrameBytes = sizeof(std::int16_t) * kOutputChannels;
    const std::size_t sampleCount = chunk->alen / kFrameBytes * kOutputChannels;
    out->resize(sampleCount);
    if (sampleCount > 0)
    {
        std::memcpy(out->data(), chunk->abuf, sampleCount * sizeof(std::int16_t));
    }
    tLastError.clear();
    return kOk;
}

const std::string& LastDecodeError()
{
    return tLastError;
}
} // namespace soundlib
