#pragma once
// One running copy per user: an exclusive lock on a file named after the
// program, held until the process ends. The kernel drops the lock when the
// process dies, however it dies, so a crashed copy never blocks the next one.
#include <string>

namespace platform
{
// The lock file used for `name`, in the first of:
// - $HALVENOR_LOCK_DIR/<name>.lock when HALVENOR_LOCK_DIR is set and not empty
//   (taken as given, so a test that isolates itself never falls back onto the
//   lock of a game the developer is running);
// - $XDG_RUNTIME_DIR/<name>.lock when that is set to a directory we can write;
// - /tmp/<name>-<uid>.lock.
std::string SingleInstanceLockPath(const std::string& name);

// Takes the lock of `name` without waiting. True when this process holds it
// (calling again in the same process keeps answering true); false only when
// another process holds it. When the lock file cannot be opened at all, a
// line goes to standard error and the answer is true: the program runs
// unguarded rather than not at all.
bool AcquireSingleInstanceLock(const std::string& name);
} // namespace platform
