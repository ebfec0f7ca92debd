#pragma once
// The sound files of the data set, made from scratch.
#include <string>
#include <vector>

constexpr int kSoundRate = 22050; // mono; the sound library resamples on load

struct SoundFile
{
    std::string name;           // file name inside Data/Music
    std::vector<float> samples; // mono, -1..1, at kSoundRate
};

// Every sound of the data set: a menu click, a footstep, a jump, the arm's
// whoosh, a jar breaking and a short music loop that repeats seamlessly.
std::vector<SoundFile> AllSounds();
