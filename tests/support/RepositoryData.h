#pragma once
// The repository's own "Data" folder, found from this header's place, so
// tests can link real exports and archetypes into their scratch directory.
#include <filesystem>

inline std::filesystem::path RepositoryData()
{
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "Data";
}
