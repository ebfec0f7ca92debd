#pragma once
// Boxes that report a failed check to the person at the screen with the
// source file and line of the check and a printf-formatted message.
// Abort ends the process (exit code 1); Retry stops in an attached debugger
// and otherwise acts as Ignore; Ignore returns true to the caller.
#include <cstddef>

// Size of every text buffer of the boxes; longer texts are cut to one less.
constexpr std::size_t kDebugTextSize = 4096;

// Copies `sourcePath` into `out` (at most outSize - 1 characters and the
// terminator) without its leading characters that equal the working
// directory's, compared one by one and case-sensitively. A path that shares
// no leading character with the working directory is copied whole.
void StripWorkingDirectory(const char* sourcePath, char* out, std::size_t outSize);

// When `condition` is false: shows "ASSERT FAILED!" with the file, line and
// message, and returns true once ignored. When it holds: shows nothing,
// returns false.
bool AssertBox(bool condition, const char* sourceFile, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// The opposite sense: when `condition` is true, shows "ERROR!" and returns
// true once ignored; when it is false, shows nothing and returns false.
bool ErrorBox(bool condition, const char* sourceFile, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// The boxes with the caller's file and line: ZENTRIK_ASSERT_BOX(ok, "fmt", ...).
#define ZENTRIK_ASSERT_BOX(condition, ...) AssertBox((condition), __FILE__, __LINE__, __VA_ARGS__)
#define ZENTRIK_ERROR_BOX(condition, ...) ErrorBox((condition), __FILE__, __LINE__, __VA_ARGS__)
