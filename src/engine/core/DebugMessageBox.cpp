#include "core/DebugMessageBox.h"

#include "core/ProcessExit.h"
#include "platform/MessageBox.h"
#include "platform/WorkingDirectory.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// Composes the box text and shows it. The message goes in through "%s", so a
// '%' in it is shown as it is and never read as a conversion.
bool ShowDebugBox(const char* title, const char* sourceFile, int line, const char* message)
{
    char shortPath[kDebugTextSize];
    StripWorkingDirectory(sourceFile, shortPath, sizeof shortPath);

    // Longer texts are cut to kDebugTextSize - 1 characters on purpose.
    char text[kDebugTextSize];
    if (std::snprintf(text, sizeof text, "FILE:\t%s\nLINE:\t%i\nMESSAGE:\n\n\"%s\"", shortPath,
                      line, message) < 0)
        text[0] = '\0';

    switch (platform::ShowAbortRetryIgnoreBox(title, text, true))
    {
    case platform::MessageBoxButton::Abort:
        ExitProcess(1);
    case platform::MessageBoxButton::Retry:
        // Without a debugger there is nothing to break into: carry on as Ignore.
        platform::BreakIntoDebugger();
        return true;
    default:
        return true;
    }
}
} // namespace

void StripWorkingDirectory(const char* sourcePath, char* out, std::size_t outSize)
{
    if (outSize == 0)
        return;
    const std::string directory = platform::CurrentDirectory();
    const std::size_t pathLength = std::strlen(sourcePath);
    const std::size_t limit = std::min(pathLength, directory.size());
    std::size_t matched = 0;
    while (matched < limit && sourcePath[matched] == directory[matched])
        ++matched;
    std::snprintf(out, std::min(outSize, kDebugTextSize), "%s", sourcePath + matched);
}

namespace
{
bool ShowFormattedBox(const char* title, const char* sourceFile, int line, const char* format,
                      va_list args) __attribute__((format(printf, 4, 0)));

bool ShowFormattedBox(const char* title, const char* sourceFile, int line, const char* format,
                      va_list args)
{
    char message[kDebugTextSize];
    std::vsnprintf(message, sizeof message, format, args);
    return ShowDebugBox(title, sourceFile, line, message);
}
} // namespace

bool AssertBox(bool condition, const char* sourceFile, int line, const char* format, ...)
{
    if (condition)
        return false;
    va_list args;
    va_start(args, format);
    const bool ignored = ShowFormattedBox("ASSERT FAILED!", sourceFile, line, format, args);
    va_end(args);
    return ignored;
}

bool ErrorBox(bool condition, const char* sourceFile, int line, const char* format, ...)
{
    if (!condition)
        return false;
    va_list args;
    va_start(args, format);
    const bool ignored = ShowFormattedBox("ERROR!", sourceFile, line, format, args);
    va_end(args);
    return ignored;
}
