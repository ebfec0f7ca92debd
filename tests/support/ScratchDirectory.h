#pragma once
// A temporary working directory for one test: made and entered on
// construction, left and removed on destruction. Tests that read or write
// "Data/..." run inside one so they never touch the repository's Data.
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class ScratchDirectory
{
public:
    ScratchDirectory() : mPrevious(std::filesystem::current_path())
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "halvenor-test.XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a scratch directory");
        mPath = pattern;
        std::filesystem::create_directories(mPath / "Data" / "Levels");
        std::filesystem::create_directories(mPath / "Data" / "Archtypes");
        std::filesystem::current_path(mPath);
    }
    ~ScratchDirectory()
    {
        std::error_code ignored;
        std::filesystem::current_path(mPrevious, ignored);
        std::filesystem::remove_all(mPath, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return mPath; }

    // Writes `contents` to `relative` (below the scratch directory).
    void Write(const std::string& relative, const std::string& contents) const
    {
        std::ofstream(mPath / relative, std::ios::binary) << contents;
    }

    // The contents of `relative`, or an empty string when it cannot be read.
    std::string Read(const std::string& relative) const
    {
        std::ifstream in(mPath / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path mPrevious;
    std::filesystem::path mPath;
};
