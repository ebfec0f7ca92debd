#pragma once
// Reading a sound file into device-format samples (wav, ogg, mp3, flac).
#include "soundlib/Result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace soundlib
{
// The path as it is opened here: backslashes become slashes.
std::string NormalizeSoundPath(const char* path);

// Decodes the whole file into interleaved frames of the open device's format.
// Needs the mixer's device to be open. kErrFileNotFound when the file cannot be
// opened, kErrFormat when it cannot be decoded; `out` is untouched on failure.
Result DecodeSoundFile(const char* path, std::vector<std::int16_t>* out);
} // namespace soundlib
