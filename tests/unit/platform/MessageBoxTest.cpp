/*
 * Covers when the process counts as non-interactive, what message boxes do then, and how the
 * debugger helpers behave with and without a tracer. The message box tests set environment
 * variables and call the platform functions directly. The debugger tests make their calls in
 * forked children, because a break under a tracer stops the process that makes it.
 */
#include "platform/MessageBox.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(MessageBox, NonInteractiveBySwitchOrWithoutADisplay)
{
    struct Case
    {
        std::optional<std::string> mode;
        std::optional<std::string> display;
        std::optional<std::string> wayland;
        bool nonInteractive;
    };
    // With the switch unset, either display variable is enough to be interactive, and having
    // neither is not. "1" and "yes" force non-interactive even with a display, while "0" does not.
    const Case cases[] = {
        {"1", ":0", std::nullopt, true},
        {"yes", ":0", "wayland-0", true},
        {"0", ":0", std::nullopt, false},
        {"", ":0", std::nullopt, false},
        {std::nullopt, ":0", std::nullopt, false},
        {std::nullopt, std::nullopt, "wayland-0", false},
        {std::nullopt, std::nullopt, std::nullopt, true},
        {"0", "", "", true},
    };
    for (const Case& c : cases)
    {
        ScopedEnvironment environment;
        environment.Set("HALVENOR_NONINTERACTIVE", c.mode);
        environment.Set("DISPLAY", c.display);
        environment.Set("WAYLAND_DISPLAY", c.wayland);
        EXPECT_EQ(platform::IsNonInteractive(), c.nonInteractive)
            << "HALVENOR_NONINTERACTIVE=" << c.mode.value_or("(unset)")
            << " DISPLAY=" << c.display.value_or("(unset)")
            << " WAYLAND_DISPLAY=" << c.wayland.value_or("(unset)");
    }
}

TEST(MessageBox, NonInteractiveBoxesPrintVerbatimAndAnswerAtOnce)
{
    ScopedEnvironment environment;
    environment.Set("HALVENOR_NONINTERACTIVE", "1");

    testing::internal::CaptureStderr();
    // The percent signs have to come out unchanged: read as a format string, %s, %d and %n would
    // use arguments that were never passed.
    const auto answer = platform::ShowAbortRetryIgnoreBox("Title %s", "text %s %d %n", true);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Title %s\ntext %s %d %n\n");
    EXPECT_EQ(answer, platform::MessageBoxButton::Ignore);

    testing::internal::CaptureStderr();
    platform::ShowOkBox("Note", "all %n well", false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Note\nall %n well\n");
}

namespace
{
// Runs `body` in a child process; its exit code, or -1 when it did not exit.
template <class Body> int ExitCodeOfChild(Body body)
{
    const pid_t child = ::fork();
    // _exit skips the exit handlers and stdio flush inherited from the test runner, so its
    // buffered output is not written twice.
    if (child == 0)
        ::_exit(body());
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

TEST(Debugger, WithoutATracerNothingIsAttachedAndABreakIsHarmless)
{
    const int code = ExitCodeOfChild(
        []
        {
            if (platform::DebuggerAttached())
                return 1;
            platform::BreakIntoDebugger();
            return 0;
        });
    // A break that raised an unhandled SIGTRAP would end the child by signal and give -1 here.
    EXPECT_EQ(code, 0);
}

TEST(Debugger, UnderATracerABreakStopsWithSigtrap)
{
    const pid_t child = ::fork();
    if (child == 0)
    {
        // Makes the test process the tracer. Exit code 77 marks a refusal, which becomes a skip
        // below, while 1 marks a tracer that went undetected and fails the test.
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            ::_exit(77);
        if (!platform::DebuggerAttached())
            ::_exit(1);
        platform::BreakIntoDebugger();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "ptrace is not permitted here";
    ASSERT_TRUE(WIFSTOPPED(status)) << "the child did not stop; status " << status;
    EXPECT_EQ(WSTOPSIG(status), SIGTRAP);

    // Continue without delivering the trap, as a debugger's "continue" does.
    ::ptrace(PTRACE_CONT, child, nullptr, nullptr);
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
