// skeletongen [folder] [name...]: writes every skeleton export of the game
// into `folder` (default "Data/Spine"), or only the named ones, each as
// <folder>/<name>/export/<name>.json, .atlas and its page images.
// Exit code 1 when an export could not be built or written.
#include "ExportWriter.h"
#include "Exports.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : "Data/Spine";
    const std::vector<std::string> only(argv + std::min(argc, 2), argv + argc);
    try
    {
        int failures = 0;
        for (const Export& e : AllExports())
        {
            if (!only.empty() && std::find(only.begin(), only.end(), e.name) == only.end())
                continue;
            std::string error;
            if (WriteExport(e, folder, error))
                std::cout << folder << "/" << e.name << "/export/" << e.name << ".json\n";
            else
            {
                std::cerr << "skeletongen: " << error << "\n";
                ++failures;
            }
        }
        return failures == 0 ? 0 : 1;
    }
    catch (const std::exception& problem)
    {
        std::cerr << "skeletongen: " << problem.what() << "\n";
        return 1;
    }
}
