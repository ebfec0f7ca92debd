#pragma once
// Decoded samples of one sound, in the format the mixer writes to the device.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundlib
{
// The device format: every clip is converted to it once, when it is created,
// so mixing never resamples.
constexpr int kOutputFrequency = 44100;
constexpr std::size_t kOutputChannels = 2;

struct Clip
{
    std::vector<std::int16_t> samples; // interleaved frames of kOutputChannels samples
    std::uint64_t ownerSerial = 0;     // the System that decoded it; only that one plays it
    bool loops = false;                // its channels start looping for ever

    std::size_t Frames() const { return samples.size() / kOutputChannels; }
};
} // namespace soundlib
