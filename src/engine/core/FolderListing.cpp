/*
 * Walks one folder without throwing, filters its entries by type and name, and sorts what is left.
 */
#include "core/FolderListing.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace
{
bool IsAtomicSaveLeftover(std::string_view name)
{
    constexpr std::string_view kSuffix = ".tmp";
    // At least one character must stand between the dot and the suffix: ".a.tmp" is left out,
    // "..tmp" is listed.
    return name.size() > 1 + kSuffix.size() && name.front() == '.' &&
           name.substr(name.size() - kSuffix.size()) == kSuffix;
}
} // namespace

std::vector<std::string> RegularFileNames(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error))
    {
        // Kept apart from the loop's error, so an entry that cannot be queried is skipped without
        // ending the walk.
        std::error_code statError;
        if (!entry->is_regular_file(statError))
            continue;
        std::string name = entry->path().filename().string();
        if (!IsAtomicSaveLeftover(name))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}
