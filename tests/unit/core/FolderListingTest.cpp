/*
 * Checks a folder listing against real files in a scratch directory: names come back in byte
 * order, upper case before lower, and a path that cannot be listed gives an empty result.
 */
#include "core/FolderListing.h"

#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

TEST(FolderListing, RegularFilesOnlySortedByNameWithoutSaveLeftovers)
{
    ScratchDirectory scratch;
    const std::filesystem::path folder = scratch.Path() / "Data" / "Levels";
    std::filesystem::create_directories(folder / "Sub.json");
    for (const char* name : {"b.json", "B.json", "a.json", ".hidden", ".a.json.tmp", "Copy"})
        scratch.Write(std::string("Data/Levels/") + name, "{}");
    // Links are judged by their target: link.json reaches a regular file and is listed,
    // dangling.json reaches nothing and is left out.
    std::filesystem::create_symlink(folder / "a.json", folder / "link.json");
    std::filesystem::create_symlink(folder / "gone.json", folder / "dangling.json");

    EXPECT_EQ(
        RegularFileNames("Data/Levels"),
        (std::vector<std::string>{".hidden", "B.json", "Copy", "a.json", "b.json", "link.json"}));
}

TEST(FolderListing, AFolderThatCannotBeListedGivesNothing)
{
    ScratchDirectory scratch;
    EXPECT_TRUE(RegularFileNames("Data/Nothing").empty());
    scratch.Write("Data/file", "");
    EXPECT_TRUE(RegularFileNames("Data/file").empty());
}
