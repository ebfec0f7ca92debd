/*
 * Swaps the buffer behind std::cout and undoes the swap before the process exits, using one saved
 * pointer and a flag.
 */
#include "core/ProcessExit.h"

#include <cstdlib>
#include <iostream>

namespace
{
std::streambuf* gSavedStdoutBuffer = nullptr; // std::cout's own buffer while redirected
bool gStdoutRedirected = false;
} // namespace

void RedirectStandardOutput(std::streambuf* buffer)
{
    // Only the first redirection saves; a second one would otherwise store the console buffer as
    // the original.
    if (!gStdoutRedirected)
    {
        gSavedStdoutBuffer = std::cout.rdbuf();
        gStdoutRedirected = true;
    }
    std::cout.rdbuf(buffer);
}

void RestoreStandardOutput()
{
    if (!gStdoutRedirected)
        return;
    std::cout.rdbuf(gSavedStdoutBuffer);
    gStdoutRedirected = false;
}

void ExitProcess(int code)
{
    RestoreStandardOutput();
    std::cout.flush();
    std::cerr.flush();
    std::exit(code);
}
