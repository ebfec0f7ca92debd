#include "core/AtomicFile.h"
#include "support/ScratchDirectory.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// The names of every entry of `folder`, sorted.
std::vector<std::string> EntriesOf(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Puts the system's rename back at the end of a test.
class RenameReplaced
{
public:
    explicit RenameReplaced(FileRenameFunction rename) : mPrevious(SetFileRenameForTesting(rename))
    {
    }
    ~RenameReplaced() { SetFileRenameForTesting(mPrevious); }
    RenameReplaced(const RenameReplaced&) = delete;
    RenameReplaced& operator=(const RenameReplaced&) = delete;

private:
    FileRenameFunction mPrevious;
};

// A save killed between writing its temporary and renaming it: the process
// ends right where the rename would happen.
int EndProcessInstead(const char* /*from*/, const char* /*to*/)
{
    std::_Exit(0);
}

int FailWithIoError(const char* /*from*/, const char* /*to*/)
{
    errno = EIO;
    return -1;
}

// Runs a save of `text` to `path` that is killed before its rename, in a
// child process, as `kill -9` would end it.
void SaveInterruptedAtRename(const std::string& path, const std::string& text)
{
    EXPECT_EXIT(
        {
            SetFileRenameForTesting(&EndProcessInstead);
            WriteFileAtomically(path, text);
            std::_Exit(1); // the rename was never reached
        },
        ::testing::ExitedWithCode(0), "");
}
} // namespace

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
    EXPECT_EQ(EntriesOf("Data"),
              (std::vector<std::string>{"Archtypes", "Levels", "keep.json", "target.json"}));
}

TEST(AtomicFile, ARenameThatFailsTakesItsTemporaryAway)
{
    ScratchDirectory scratch;
    scratch.Write("Data/Levels/Last.json", "old");
    {
        const RenameReplaced failing(&FailWithIoError);
        EXPECT_FALSE(WriteFileAtomically("Data/Levels/Last.json", "new"));
    }
    EXPECT_EQ(EntriesOf("Data/Levels"), std::vector<std::string>{"Last.json"});
    EXPECT_EQ(scratch.Read("Data/Levels/Last.json"), "old");
}

// Death tests fork: the interrupted save runs in a child, its leftovers stay.
TEST(AtomicFileDeathTest, ASaveKilledBeforeItsRenameLeavesOneTemporaryThatTheNextSaveReplaces)
{
    ScratchDirectory scratch;
    scratch.Write("Data/Levels/Last.json", "old");

    SaveInterruptedAtRename("Data/Levels/Last.json", "first try");
    EXPECT_EQ(EntriesOf("Data/Levels"), (std::vector<std::string>{".Last.json.tmp", "Last.json"}));
    EXPECT_EQ(scratch.Read("Data/Levels/Last.json"), "old");
    EXPECT_EQ(scratch.Read("Data/Levels/.Last.json.tmp"), "first try");

    // Killed again: still one leftover, the old file still whole.
    SaveInterruptedAtRename("Data/Levels/Last.json", "second");
    EXPECT_EQ(EntriesOf("Data/Levels"), (std::vector<std::string>{".Last.json.tmp", "Last.json"}));
    EXPECT_EQ(scratch.Read("Data/Levels/Last.json"), "old");

    ASSERT_TRUE(WriteFileAtomically("Data/Levels/Last.json", "new"));
    EXPECT_EQ(EntriesOf("Data/Levels"), std::vector<std::string>{"Last.json"});
    EXPECT_EQ(scratch.Read("Data/Levels/Last.json"), "new");
}

TEST(AtomicFileDeathTest, AFileInTheWorkingFolderGetsItsTemporaryThere)
{
    ScratchDirectory scratch;
    scratch.Write("HiJson", "old");

    SaveInterruptedAtRename("HiJson", "{}");
    EXPECT_TRUE(std::filesystem::is_regular_file(".HiJson.tmp"));

    ASSERT_TRUE(WriteFileAtomically("HiJson", "{}"));
    EXPECT_FALSE(std::filesystem::exists(".HiJson.tmp"));
    EXPECT_EQ(scratch.Read("HiJson"), "{}");
}

TEST(AtomicFile, AReadOnlyLeftoverIsReplacedAndTheSavedFileIsOrdinary)
{
    ScratchDirectory scratch;
    scratch.Write("Data/.resourcefiles.json.tmp", "left by a killed save");
    std::filesystem::permissions("Data/.resourcefiles.json.tmp",
                                 std::filesystem::perms::owner_read);

    ASSERT_TRUE(WriteFileAtomically("Data/resourcefiles.json", "list"));

    EXPECT_FALSE(std::filesystem::exists("Data/.resourcefiles.json.tmp"));
    EXPECT_EQ(scratch.Read("Data/resourcefiles.json"), "list");
    const auto perms = std::filesystem::status("Data/resourcefiles.json").permissions();
    EXPECT_NE(perms & std::filesystem::perms::owner_write, std::filesystem::perms::none);
}
