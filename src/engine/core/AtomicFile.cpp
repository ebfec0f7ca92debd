#include "core/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace
{
FileRenameFunction gRename = nullptr; // null: std::rename

bool WriteAll(int fd, std::string_view data)
{
    while (!data.empty())
    {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A new, empty temporary at `temp`. A leftover of an interrupted save is
// removed first rather than written through: it may be read-only, or a link.
int CreateTemporary(const std::string& temp)
{
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT)
        return -1;
    // Saved data files are ordinary files: 0666 less the umask.
    return ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

// "." + the target's name + ".tmp", beside it; empty when `path` names no
// file (it is empty or ends in "/").
std::string TemporaryPathFor(const std::string& path)
{
    const std::filesystem::path target(path);
    const std::string name = target.filename().string();
    if (name.empty())
        return {};
    return (target.parent_path() / ("." + name + ".tmp")).string();
}

int RenameFile(const char* from, const char* to)
{
    return gRename != nullptr ? gRename(from, to) : std::rename(from, to);
}
} // namespace

bool WriteFileAtomically(const std::string& path, std::string_view contents)
{
    const std::string temp = TemporaryPathFor(path);
    if (temp.empty())
        return false;
    const int fd = CreateTemporary(temp);
    if (fd < 0)
        return false;
    const bool ok = WriteAll(fd, contents) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok || RenameFile(temp.c_str(), path.c_str()) != 0)
    {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

FileRenameFunction SetFileRenameForTesting(FileRenameFunction rename)
{
    const FileRenameFunction previous = gRename;
    gRename = rename;
    return previous;
}
