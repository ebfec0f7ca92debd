#pragma once
// The editor's main menu bar: frame rate, resource lists, archetype and level
// files, the Console switch, play-testing and "Close editor". What its items
// do lives in EditorFiles.h and PlayTest.h.
#include <array>

class Editor;

// Draws the bar once per editor frame and runs the actions of its items.
void DrawMainMenuBar(Editor& editor);

// What the bar shows of the measured frame rate.
struct FpsDisplay
{
    int value = 0;                 // shown as "%d fps": the rate as a float, truncated
    std::array<float, 4> colour{}; // red, green, blue, alpha
};

// The text value and colour of a rate of `fps` frames per second, both taken
// from it as a 32-bit float: green at 30 or more, orange at 20 or more, red
// below.
FpsDisplay FpsDisplayOf(double fps);
