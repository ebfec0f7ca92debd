#pragma once
// The address of one voice of the mixer, as a channel handle carries it.
#include <cstdint>

namespace soundlib
{
struct VoiceId
{
    std::uint32_t index = 0;      // slot in the voice table
    std::uint32_t generation = 0; // the slot's generation when it was handed out; 0: no voice
};
} // namespace soundlib
