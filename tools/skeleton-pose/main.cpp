// skeleton-pose EXPORT.json EXPORT.atlas [--skin NAME]... [--pairs-from REFERENCE.json]
//               [--pair A B]...
// Loads a skeleton export with our runtime, poses it (setup pose and samples
// of every animation, per skin) and runs animation pairs through an animation
// state, then writes the poses and the listener log as JSON to standard
// output, in the layout of the reference poses in tests/data/skeletons.
// Exit code 1 for bad arguments, 2 when the export does not load.
#include "Export.h"
#include "JsonOut.h"
#include "PoseDocument.h"

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace
{

constexpr const char* kUsage = "usage: skeleton-pose EXPORT.json EXPORT.atlas [--skin NAME]... "
                               "[--pairs-from REFERENCE.json] [--pair A B]... > poses.json\n";

bool ParseArguments(const std::vector<std::string>& args, posetool::PoseOptions& options,
                    std::string& error)
{
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        const std::size_t left = args.size() - i - 1;
        if (arg == "--skin" && left >= 1)
            options.skins.push_back(args[++i]);
        else if (arg == "--pairs-from" && left >= 1)
        {
            if (!posetool::ReadPairs(args[++i], options.pairs, error))
                return false;
        }
        else if (arg == "--pair" && left >= 2)
        {
            options.pairs.emplace_back(args[i + 1], args[i + 2]);
            i += 2;
        }
        else if (std::string_view(arg).starts_with("--"))
        {
            error = "unknown option or missing value: " + arg;
            return false;
        }
        else
            files.push_back(arg);
    }
    if (files.size() != 2)
    {
        error = "expected EXPORT.json and EXPORT.atlas";
        return false;
    }
    options.jsonPath = files[0];
    options.atlasPath = files[1];
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    posetool::PoseOptions options;
    std::string error;
    const std::vector<std::string> args =
        argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
    if (!ParseArguments(args, options, error))
    {
        std::cerr << "skeleton-pose: " << error << "\n" << kUsage;
        return 1;
    }
    const auto loaded = posetool::LoadExport(options.jsonPath, options.atlasPath, error);
    if (!loaded)
    {
        std::cerr << "skeleton-pose: " << error << "\n";
        return 2;
    }
    std::vector<std::string> problems;
    const posetool::Json document = posetool::BuildDocument(*loaded, options, problems);
    for (const std::string& problem : problems)
        std::cerr << "skeleton-pose: " << problem << "\n";
    posetool::WriteJson(std::cout, document);
    std::cout.flush();
    return std::cout ? 0 : 2;
}
