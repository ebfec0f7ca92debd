/*
 * Shows modal boxes through SDL, or writes them to standard error when nobody can answer or SDL
 * fails to show them. Both public box functions take the same path: test IsNonInteractive, build
 * the buttons, call RunBox, and fall back to PrintBox. Button ids are the MessageBoxButton values
 * cast to int, so a pressed id compares directly with the enum. The debugger functions stand apart
 * and read the tracer's pid from /proc.
 */
#include "platform/MessageBox.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace platform
{
namespace
{
bool IsSetAndNotEmpty(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

// Writes the box as data: the text may hold '%' and must never be a format.
void PrintBox(const std::string& title, const std::string& text)
{
    std::fwrite(title.data(), 1, title.size(), stderr);
    std::fputs("\n", stderr);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputs("\n", stderr);
    std::fflush(stderr);
}

Uint32 IconFlags(bool errorIcon)
{
    return errorIcon ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
}

// Shows the box and stores the pressed button's id in `pressed` (-1 when the
// box was closed); false when SDL could not show it.
bool RunBox(const std::string& title, const std::string& text, Uint32 flags,
            const SDL_MessageBoxButtonData* buttons, int buttonCount, int& pressed)
{
    SDL_MessageBoxData box{};
    // The flag keeps the buttons in array order; without it SDL may place them in the platform's
    // own order.
    box.flags = flags | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.window = nullptr;
    box.title = title.c_str();
    box.message = text.c_str();
    box.numbuttons = buttonCount;
    box.buttons = buttons;
    box.colorScheme = nullptr;
    pressed = -1;
    return SDL_ShowMessageBox(&box, &pressed) == 0;
}
} // namespace

bool IsNonInteractive()
{
    const char* mode = std::getenv("HALVENOR_NONINTERACTIVE");
    // "0" does not force a box: it falls through to the display test, which can still answer true.
    if (mode != nullptr && mode[0] != '\0' && std::strcmp(mode, "0") != 0)
        return true;
    return !IsSetAndNotEmpty("DISPLAY") && !IsSetAndNotEmpty("WAYLAND_DISPLAY");
}

MessageBoxButton ShowAbortRetryIgnoreBox(const std::string& title, const std::string& text,
                                         bool errorIcon)
{
    if (IsNonInteractive())
    {
        PrintBox(title, text);
        return MessageBoxButton::Ignore;
    }
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, static_cast<int>(MessageBoxButton::Abort),
         "Abort"},
        {0, static_cast<int>(MessageBoxButton::Retry), "Retry"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, static_cast<int>(MessageBoxButton::Ignore),
         "Ignore"},
    };
    int pressed = -1;
    if (!RunBox(title, text, IconFlags(errorIcon), buttons, 3, pressed))
    {
        PrintBox(title, text);
        return MessageBoxButton::Ignore;
    }
    // A closed box leaves -1, which matches neither test here and so ends as Ignore.
    if (pressed == static_cast<int>(MessageBoxButton::Abort))
        return MessageBoxButton::Abort;
    if (pressed == static_cast<int>(MessageBoxButton::Retry))
        return MessageBoxButton::Retry;
    return MessageBoxButton::Ignore;
}

void ShowOkBox(const std::string& title, const std::string& text, bool errorIcon)
{
    if (IsNonInteractive())
    {
        PrintBox(title, text);
        return;
    }
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
         static_cast<int>(MessageBoxButton::Ok), "OK"},
    };
    int pressed = -1;
    if (!RunBox(title, text, IconFlags(errorIcon), buttons, 1, pressed))
        PrintBox(title, text);
}

bool DebuggerAttached()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = "TracerPid:";
    while (std::getline(status, line))
    {
        if (line.compare(0, key.size(), key) != 0)
            continue;
        // strtol skips the tab after the key: "TracerPid:\t0" gives 0 and false,
        // "TracerPid:\t4711" gives true.
        return std::strtol(line.c_str() + key.size(), nullptr, 10) != 0;
    }
    // An unreadable status file, or one without the key, counts as no debugger.
    return false;
}

void BreakIntoDebugger()
{
    if (DebuggerAttached())
        std::raise(SIGTRAP);
}
} // namespace platform
