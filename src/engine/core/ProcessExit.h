#pragma once
// The redirection of standard output into the editor's console, and the one
// way to end the process early.
#include <streambuf>

// Points std::cout at `buffer`, remembering the buffer it used before.
void RedirectStandardOutput(std::streambuf* buffer);

// Gives std::cout back the buffer remembered by RedirectStandardOutput; does
// nothing when standard output is not redirected.
void RestoreStandardOutput();

// Ends the process with `code` (std::exit). Standard output is restored first:
// the exit-time flush of std::cout must never write into the console buffer,
// which static destruction may already have destroyed.
[[noreturn]] void ExitProcess(int code);
