#pragma once
// Modal message boxes and the debugger hooks that go with them.
// In non-interactive mode a box never waits for anybody: its title and text
// go to standard error and it answers Ignore (or OK) at once.
#include <string>

namespace platform
{
enum class MessageBoxButton
{
    Abort,
    Retry,
    Ignore,
    Ok,
};

// True when boxes must not wait for a click: HALVENOR_NONINTERACTIVE is set to
// a non-empty value other than "0", or there is no display (neither DISPLAY
// nor WAYLAND_DISPLAY is set to a non-empty value).
bool IsNonInteractive();

// A box with the buttons Abort, Retry and Ignore; returns the one pressed.
// Closing the box or pressing Escape answers Ignore; Return answers Abort.
// In non-interactive mode, or when no box can be shown, answers Ignore.
MessageBoxButton ShowAbortRetryIgnoreBox(const std::string& title, const std::string& text,
                                         bool errorIcon);

// A box with the one button OK; returns once it is closed.
void ShowOkBox(const std::string& title, const std::string& text, bool errorIcon);

// True when a debugger (any tracer) is attached to this process.
bool DebuggerAttached();

// Stops in the attached debugger (SIGTRAP); does nothing without one, so the
// process never dies of an unhandled trap.
void BreakIntoDebugger();
} // namespace platform
