#include "core/AtomicFile.h"
#include "support/ScratchDirectory.h"

#include <filesystem>
#include <gtest/gtest.h>

TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNoTemporaryBehind)
{
    ScratchDirectory scratch;
    scratch.Write("Data/level.json", "an old and much longer file content");

    ASSERT_TRUE(WriteFileAtomically("Data/level.json", "new"));

    EXPECT_EQ(scratch.Read("Data/level.json"), "new");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("Data"))
        if (entry.is_regular_file())
            ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(AtomicFile, AFailedSaveLeavesTheOldFileIntact)
{
    ScratchDirectory scratch;
    scratch.Write("Data/keep.json", "precious");
    // A directory in place of the target makes the final rename fail.
    std::filesystem::create_directories("Data/target.json/inside");

    EXPECT_FALSE(WriteFileAtomically("Data/target.json", "x"));
    EXPECT_FALSE(WriteFileAtomically("NoSuchFolder/file.json", "x"));
    EXPECT_EQ(scratch.Read("Data/keep.json"), "precious");
    EXPECT_TRUE(std::filesystem::is_directory("Data/target.json/inside"));
}
