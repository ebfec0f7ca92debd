/*
 * Checks that the current directory is reported with its exact spelling, and as an empty string
 * once it is gone.
 */
#include "platform/WorkingDirectory.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(WorkingDirectory, IsTheEnteredDirectorySpelledExactly)
{
    TemporaryDirectory directory("Halvenor.CaseKept.");
    ScopedWorkingDirectory entered(directory.Path());
    EXPECT_EQ(platform::CurrentDirectory(), directory.Path().string());
}

TEST(WorkingDirectory, IsEmptyOnceTheDirectoryIsRemoved)
{
    TemporaryDirectory parent("halvenor-cwd.");
    const auto doomed = parent.Path() / "doomed";
    std::filesystem::create_directory(doomed);
    ScopedWorkingDirectory entered(doomed);
    // Linux lets an empty directory be removed while a process stands in it.
    std::filesystem::remove(doomed);

    EXPECT_EQ(platform::CurrentDirectory(), "");
}
