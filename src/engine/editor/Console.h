#pragma once
// The editor's Console window: everything written to standard output since
// start-up, shown verbatim.
#include <string_view>

// The window titled "Console": a "Clear" button that empties ConsoleBuffer,
// then the buffer's whole text, wrapped.
void DrawConsoleWindow();

// `text` as one wrapped text item in the current window, never read as a
// format string.
void DrawConsoleText(std::string_view text);

// Where and how big the Console first opens when no saved layout has it. Left
// to fit itself, its wrapped text would make it a narrow strip.
inline constexpr float kConsoleFirstWidth = 640.0f;
inline constexpr float kConsoleFirstHeight = 300.0f;
inline constexpr float kConsoleFirstX = 10.0f;
inline constexpr float kConsoleFirstBottomGap = 10.0f; // from the display's bottom edge
