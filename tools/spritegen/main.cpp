// spritegen [folder]: writes every sprite of the data set into `folder`
// (default "Data/Sprites"), replacing what is there. Exit code 1 when a file
// could not be written.
#include "Sprites.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv)
{
    const std::filesystem::path folder = argc > 1 ? argv[1] : "Data/Sprites";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
    {
        std::cerr << "spritegen: cannot make " << folder << ": " << error.message() << "\n";
        return 1;
    }
    int failures = 0;
    for (const SpriteFile& sprite : AllSprites())
    {
        const std::filesystem::path path = folder / sprite.name;
        if (sprite.image.WritePng(path.string()))
            std::cout << path.string() << " " << sprite.image.Width() << "x"
                      << sprite.image.Height() << "\n";
        else
        {
            std::cerr << "spritegen: cannot write " << path << "\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
