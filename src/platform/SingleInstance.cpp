#include "platform/SingleInstance.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
namespace
{
// Lock files this process holds, with the pid that took them. A forked child
// inherits the descriptor but not the right to say "we are the only copy".
std::map<std::string, pid_t>& HeldLocks()
{
    static std::map<std::string, pid_t> held;
    return held;
}

std::string Environment(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr ? value : "";
}

bool IsWritableDirectory(const std::string& path)
{
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           ::access(path.c_str(), W_OK | X_OK) == 0;
}

void Warn(const std::string& path, const char* what)
{
    const std::string line = "single-instance lock " + path + ": " + what + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// Opens the lock file without following a planted symbolic link and checks
// that it is ours; -1 (with a warning) otherwise.
int OpenLockFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
    {
        Warn(path, std::strerror(errno));
        return -1;
    }
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid())
    {
        Warn(path, "not a file of this user");
        ::close(fd);
        return -1;
    }
    return fd;
}
} // namespace

std::string SingleInstanceLockPath(const std::string& name)
{
    const std::string overrideDirectory = Environment("HALVENOR_LOCK_DIR");
    if (!overrideDirectory.empty())
        return overrideDirectory + "/" + name + ".lock";

    const std::string runtimeDirectory = Environment("XDG_RUNTIME_DIR");
    if (!runtimeDirectory.empty() && IsWritableDirectory(runtimeDirectory))
        return runtimeDirectory + "/" + name + ".lock";

    return "/tmp/" + name + "-" + std::to_string(::getuid()) + ".lock";
}

bool AcquireSingleInstanceLock(const std::string& name)
{
    const std::string path = SingleInstanceLockPath(name);
    auto held = HeldLocks().find(path);
    if (held != HeldLocks().end() && held->second == ::getpid())
        return true;

    const int fd = OpenLockFile(path);
    if (fd < 0)
        return true;

    int result = 0;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);

    if (result != 0)
    {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return false;
        Warn(path, std::strerror(error));
        return true;
    }
    // The descriptor stays open on purpose: closing it would drop the lock.
    HeldLocks()[path] = ::getpid();
    return true;
}
} // namespace platform
