#pragma once
// Straight (not premultiplied) colours in 0..1, and their hex forms.
#include <string>

struct Colour
{
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 1.0;
};

// "rrggbb" or "rrggbbaa"; anything else gives opaque black.
Colour Hex(const std::string& hex);
// "rrggbbaa", lower case, as the export writes colours.
std::string ToHex(const Colour& colour);
Colour Mix(const Colour& from, const Colour& to, double t);
// Lighter (k > 1) or darker (k < 1), alpha kept.
Colour Shade(const Colour& colour, double k);
Colour WithAlpha(const Colour& colour, double alpha);
