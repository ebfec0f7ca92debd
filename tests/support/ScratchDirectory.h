#pragma once
// A temporary working directory for one test, with an empty "Data" folder
// ("Levels", "Archtypes"): made and entered on construction, left and
// removed on destruction. Tests that read or write "Data/..." run inside one
// so they never touch the repository's Data.
#include "support/TemporaryDirectory.h"

#include <fstream>
#include <iterator>
#include <string>

class ScratchDirectory
{
public:
    ScratchDirectory() : mDirectory("halvenor-test."), mInside(Prepare(mDirectory.Path())) {}

    const std::filesystem::path& Path() const { return mDirectory.Path(); }

    // Writes `contents` to `relative` (below the scratch directory).
    void Write(const std::string& relative, const std::string& contents) const
    {
        std::ofstream(Path() / relative, std::ios::binary) << contents;
    }

    // The contents of `relative`, or an empty string when it cannot be read.
    std::string Read(const std::string& relative) const
    {
        std::ifstream in(Path() / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    static const std::filesystem::path& Prepare(const std::filesystem::path& path)
    {
        std::filesystem::create_directories(path / "Data" / "Levels");
        std::filesystem::create_directories(path / "Data" / "Archtypes");
        return path;
    }

    TemporaryDirectory mDirectory;
    ScopedWorkingDirectory mInside;
};
