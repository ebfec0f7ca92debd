// soundgen [folder]: writes every sound file of the data set into `folder`
// (default "Data/Music"), replacing what is there. Exit code 1 when a file
// could not be written.
#include "OggVorbisWriter.h"
#include "Sounds.h"

#include <filesystem>
#include <iostream>

namespace
{
// Low quality keeps the files at a few kilobytes; these are short effects.
constexpr float kQuality = 0.0f;
} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path folder = argc > 1 ? argv[1] : "Data/Music";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
    {
        std::cerr << "soundgen: cannot make " << folder << ": " << error.message() << "\n";
        return 1;
    }
    int failures = 0;
    for (const SoundFile& sound : AllSounds())
    {
        const std::filesystem::path path = folder / sound.name;
        if (WriteOggVorbis(path.string(), sound.samples, kSoundRate, kQuality))
            std::cout << path.string() << " " << sound.samples.size() << " samples\n";
        else
        {
            std::cerr << "soundgen: cannot write " << path << "\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
