#pragma once
#include "JsonOut.h"

#include <string>
#include <utility>
#include <vector>

namespace posetool
{

struct Export;

struct PoseOptions
{
    std::string jsonPath;
    std::string atlasPath;
    // Skins to run besides the run without a skin; empty: every skin but the
    // default one.
    std::vector<std::string> skins;
    // Animation pairs (A, B) of the state runs; empty: the first animation
    // followed by the second, or by itself when it is the only one.
    std::vector<std::pair<std::string, std::string>> pairs;
};

// The pairs of a reference file's state runs; false (and `error` set) when
// the file cannot be read or has none.
bool ReadPairs(const std::string& referencePath,
               std::vector<std::pair<std::string, std::string>>& pairs, std::string& error);

// The whole output: files, pages, skins, animations, the pose runs and the
// state runs. Unknown skins or animations are left out with a message in
// `problems`.
Json BuildDocument(Export& loaded, const PoseOptions& options, std::vector<std::string>& problems);

} // namespace posetool
