/*
 * Checks the lock that keeps a second copy of a program from running, with forked children
 * standing in for the other copies. TryInChild makes one attempt in a child and returns the answer
 * as an exit code, while LockHolder keeps a child alive with the lock until it is killed. The
 * fixture points HALVENOR_LOCK_DIR at a temporary directory before each test body, and the
 * children inherit that setting through fork. The last test takes no lock and checks which path
 * the environment leads to.
 */
#include "platform/SingleInstance.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Neither code is 0 or 1, the usual results of a normal or failed exit, so a child that ended in
// another way is not taken for an answer.
constexpr int kChildAcquired = 10;
constexpr int kChildRefused = 20;

// Exit code of a child process that tries the lock once.
int TryInChild(const std::string& name)
{
    const pid_t child = ::fork();
    // _exit skips the exit handlers and stream buffers copied from the test process, and keeps the
    // child from running the remaining tests.
    if (child == 0)
        ::_exit(platform::AcquireSingleInstanceLock(name) ? kChildAcquired : kChildRefused);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal gives -1, which matches neither constant.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A process that takes the lock, reports whether it got it, and then holds it
// until it is killed.
class LockHolder
{
public:
    explicit LockHolder(const std::string& name)
    {
        // The pipe has to exist before the fork so that both processes inherit it; report[0] is
        // the read end.
        int report[2];
        if (::pipe(report) != 0)
            throw std::runtime_error("pipe");
        mPid = ::fork();
        if (mPid == 0)
        {
            ::close(report[0]);
            const char got = platform::AcquireSingleInstanceLock(name) ? 'y' : 'n';
            if (::write(report[1], &got, 1) != 1)
                ::_exit(1);
            // pause returns after a handled signal, so the loop is what keeps the process, and
            // with it the lock, alive.
            for (;;)
                ::pause();
        }
        ::close(report[1]);
        // The read blocks until the child has tried the lock, so the outcome is settled when the
        // constructor returns. With the parent's write end closed above, a child that dies
        // silently ends the read with 0 bytes instead of hanging it.
        char got = 'n';
        mAcquired = ::read(report[0], &got, 1) == 1 && got == 'y';
        ::close(report[0]);
    }
    ~LockHolder() { Kill(); }
    // A copy would kill and wait for the same process a second time.
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool Acquired() const { return mAcquired; }

    // Ends the holder as a crash would, without any clean-up of its own.
    void Kill()
    {
        // kill treats 0 and -1 as groups of processes, not as one child, so neither may reach it.
        if (mPid <= 0)
            return;
        ::kill(mPid, SIGKILL);
        ::waitpid(mPid, nullptr, 0);
        // The process has been reaped and its number may be reused; forgetting it makes the
        // destructor do nothing after an explicit Kill.
        mPid = -1;
    }

private:
    pid_t mPid = -1;
    bool mAcquired = false;
};

class SingleInstance : public testing::Test
{
protected:
    SingleInstance() { mEnvironment.Set("HALVENOR_LOCK_DIR", mLockDirectory.Path().string()); }

    TemporaryDirectory mLockDirectory{"halvenor-lock."};
    ScopedEnvironment mEnvironment;
};
} // namespace

TEST_F(SingleInstance, AnotherProcessIsRefusedUntilTheHolderDies)
{
    LockHolder holder("Halvenor");
    ASSERT_TRUE(holder.Acquired());
    EXPECT_TRUE(std::filesystem::exists(mLockDirectory.Path() / "Halvenor.lock"));

    EXPECT_EQ(TryInChild("Halvenor"), kChildRefused);
    EXPECT_FALSE(platform::AcquireSingleInstanceLock("Halvenor"));
    // Another name is another program.
    EXPECT_EQ(TryInChild("HalvenorOther"), kChildAcquired);

    holder.Kill();
    // Kill has waited for the holder's end, so there is no race here. SIGKILL left it no chance to
    // tidy up, so a lock file left behind must not count as a running copy.
    EXPECT_EQ(TryInChild("Halvenor"), kChildAcquired);
}

TEST_F(SingleInstance, TheHolderKeepsAnsweringTrueButItsForkedChildIsRefused)
{
    ASSERT_TRUE(platform::AcquireSingleInstanceLock("HalvenorSelf"));
    EXPECT_TRUE(platform::AcquireSingleInstanceLock("HalvenorSelf"));
    // The child shares the holder's descriptor, yet it is a second copy.
    EXPECT_EQ(TryInChild("HalvenorSelf"), kChildRefused);
}

TEST_F(SingleInstance, APlantedSymbolicLinkIsNotFollowed)
{
    // The target is never created, so the link dangles; opening the lock through it with creation
    // would make the target appear.
    const auto target = mLockDirectory.Path() / "elsewhere";
    std::filesystem::create_symlink(target, mLockDirectory.Path() / "HalvenorLink.lock");

    testing::internal::CaptureStderr();
    EXPECT_TRUE(platform::AcquireSingleInstanceLock("HalvenorLink"));
    const std::string warning = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_NE(warning.find("HalvenorLink.lock"), std::string::npos) << warning;
}

TEST_F(SingleInstance, AnUnusableLockDirectoryWarnsAndLetsTheProgramRun)
{
    const std::string missing = (mLockDirectory.Path() / "missing").string();
    // Replaces the fixture's directory with one that does not exist, so no lock file can be
    // created there.
    mEnvironment.Set("HALVENOR_LOCK_DIR", missing);

    testing::internal::CaptureStderr();
    EXPECT_TRUE(platform::AcquireSingleInstanceLock("Halvenor"));
    const std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find(missing + "/Halvenor.lock"), std::string::npos) << warning;
}

TEST(SingleInstanceLockPath, OverrideThenRuntimeDirectoryThenTmp)
{
    TemporaryDirectory runtime("halvenor-xdg.");
    const std::string runtimeDir = runtime.Path().string();
    const std::string aFile = runtimeDir + "/not-a-directory";
    std::ofstream(aFile) << "x";
    // The fallback name carries the user id: for user 1000 it is /tmp/Halvenor-1000.lock.
    const std::string tmpLock = "/tmp/Halvenor-" + std::to_string(::getuid()) + ".lock";

    struct Case
    {
        // nullopt stands for an unset variable, as distinct from one set to an empty string; the
        // cases expect the same path for both.
        std::optional<std::string> lockDir;
        std::optional<std::string> xdg;
        std::string expected;
    };
    // The override is used as given, even though its directory need not exist, while the runtime
    // directory counts only if it is an existing directory.
    const Case cases[] = {
        {"/some/lock/dir", runtimeDir, "/some/lock/dir/Halvenor.lock"},
        {"", runtimeDir, runtimeDir + "/Halvenor.lock"},
        {std::nullopt, runtimeDir, runtimeDir + "/Halvenor.lock"},
        {std::nullopt, std::nullopt, tmpLock},
        {std::nullopt, "", tmpLock},
        {std::nullopt, aFile, tmpLock},
        {std::nullopt, runtimeDir + "/missing", tmpLock},
    };
    for (const Case& c : cases)
    {
        ScopedEnvironment environment;
        environment.Set("HALVENOR_LOCK_DIR", c.lockDir);
        environment.Set("XDG_RUNTIME_DIR", c.xdg);
        EXPECT_EQ(platform::SingleInstanceLockPath("Halvenor"), c.expected)
            << "HALVENOR_LOCK_DIR=" << c.lockDir.value_or("(unset)")
            << " XDG_RUNTIME_DIR=" << c.xdg.value_or("(unset)");
    }
}
