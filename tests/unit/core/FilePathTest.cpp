/*
 * Checks how a path string is split into a directory, a bare name and an extension, and what full
 * path is kept beside them. A table sends each row through Set on a fresh object and compares the
 * four strings. The later tests call Set repeatedly on one object, so a part left over from an
 * earlier split would show. Backslashes are expected to come back as forward slashes.
 */
#include "core/FilePath.h"

#include <gtest/gtest.h>

TEST(FilePath, SplitsIntoDirectoryNameAndExtension)
{
    struct Case
    {
        const char* path;
        const char* directory;
        const char* name;
        const char* extension;
        const char* fullPath;
    };
    // The extension starts at the last dot of the last component and keeps that dot, so in each
    // row directory, name and extension join up to the full path: "archive.tar" + ".gz" gives
    // "archive.tar.gz".
    const Case cases[] = {
        {"Data/Fonts/ProggyClean.ttf", "Data/Fonts/", "ProggyClean", ".ttf",
         "Data/Fonts/ProggyClean.ttf"},
        {"Data\\Fonts\\ProggyClean.ttf", "Data/Fonts/", "ProggyClean", ".ttf",
         "Data/Fonts/ProggyClean.ttf"},
        {"Data/Fonts\\Mixed.ttf", "Data/Fonts/", "Mixed", ".ttf", "Data/Fonts/Mixed.ttf"},
        {"README", "", "README", "", "README"},
        {"Font.ttf", "", "Font", ".ttf", "Font.ttf"},
        {"archive.tar.gz", "", "archive.tar", ".gz", "archive.tar.gz"},
        {"/abs/path/file.png", "/abs/path/", "file", ".png", "/abs/path/file.png"},
        // A dot in a directory name starts no extension.
        {"Data/v1.2/readme", "Data/v1.2/", "readme", "", "Data/v1.2/readme"},
        {"Data.old\\Fonts\\Font", "Data.old/Fonts/", "Font", "", "Data.old/Fonts/Font"},
        {"Data/Fonts/", "Data/Fonts/", "", "", "Data/Fonts/"},
        {"Data/.hidden", "Data/", "", ".hidden", "Data/.hidden"},
        {"Data/name.", "Data/", "name", ".", "Data/name."},
    };
    for (const Case& c : cases)
    {
        FilePath path;
        path.Set(c.path);
        EXPECT_EQ(path.mDirectory, c.directory) << c.path;
        EXPECT_EQ(path.mName, c.name) << c.path;
        EXPECT_EQ(path.mExtension, c.extension) << c.path;
        EXPECT_EQ(path.mFullPath, c.fullPath) << c.path;
    }
}

TEST(FilePath, AnAbsentPathResplitsTheStoredOne)
{
    FilePath path;
    // Written straight into the field, backslashes included, so Set without an argument has to
    // normalise the stored string as well as split it.
    path.mFullPath = "Data\\Fonts\\Kept.ttf";
    path.Set();
    EXPECT_EQ(path.mFullPath, "Data/Fonts/Kept.ttf");
    EXPECT_EQ(path.mDirectory, "Data/Fonts/");
    EXPECT_EQ(path.mName, "Kept");
    EXPECT_EQ(path.mExtension, ".ttf");

    path.Set(std::string("Other.png"));
    EXPECT_EQ(path.mDirectory, "");
    EXPECT_EQ(path.mName, "Other");
}

TEST(FilePath, AnEmptyPathLeavesNoPartsOfThePreviousOne)
{
    FilePath path;
    path.Set("Data/Fonts/ProggyClean.ttf");
    path.Set("");
    EXPECT_EQ(path.mFullPath, "");
    EXPECT_EQ(path.mDirectory, "");
    EXPECT_EQ(path.mName, "");
    EXPECT_EQ(path.mExtension, "");

    FilePath fresh;
    fresh.Set(nullptr);
    EXPECT_EQ(fresh.mFullPath, "");
    EXPECT_EQ(fresh.mName, "");
}
