#pragma once
#include "soundlib/Sound.h"

#include <string>

// A decoded sound and the file it came from. Sound emitters keep plain
// pointers to these in the sound table; the MAudio that owns the record keeps
// it until exit.
struct SoundRecord
{
    soundlib::Sound
        mSound;        // null when decoding failed; goes null once the sound system is released
    std::string mPath; // the sound file
};
