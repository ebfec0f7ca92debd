#pragma once
// Block capitals, digits and a few signs of 5 x 7 dots, drawn as squares of
// `cell` pixels: the lettering of the splash, title and menu pictures.
#include "Image.h"

#include <string>

// Draws `letter` with its top left corner at (x0, y0). Letters the font
// lacks (and spaces) draw nothing.
void BlockLetter(Image& image, char letter, int x0, int y0, int cell, Rgba colour);
// The width in pixels of `text` with `gap` pixels between letters.
int BlockTextWidth(const std::string& text, int cell, int gap);
// Draws `text` left to right from (x0, y0).
void BlockText(Image& image, const std::string& text, int x0, int y0, int cell, int gap,
               Rgba colour);
