#pragma once
// The copied real skeleton exports (tests/data/skeletons), found from this
// header's own place so tests run from any working directory.
#include <filesystem>

inline std::filesystem::path SkeletonTestData()
{
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / "skeletons";
}
