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
// The file is closed again whatever the outcome.
Result DecodeSoundFile(const char* path, std::vector<std::int16_t>* out);

// Why the last DecodeSoundFile on this thread failed, in the decoding
// library's words ("Unrecognized audio format"); empty after a success.
const std::string& LastDecodeError();
} // namespace soundlib
