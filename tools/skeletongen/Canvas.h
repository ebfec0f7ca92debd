#pragma once
// An RGBA picture held premultiplied in floats while it is painted; written
// out straight, 8 bits a channel, rows top first (the layout of PNG files and
// of atlas pages, whose y runs down).
#include "Colour.h"

#include <string>
#include <vector>

class Canvas
{
public:
    Canvas(int width, int height);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    // Paints `colour` over the pixel with the given coverage (0..1).
    void Blend(int x, int y, const Colour& colour, double coverage);
    // Straight colour of a pixel; transparent black outside.
    Colour Get(int x, int y) const;
    // Copies `source` with its top-left at (x, y), replacing what is there.
    void Place(const Canvas& source, int x, int y);
    // Gives fully transparent pixels next to painted ones the painted colour
    // (alpha stays 0), so filtering at part edges does not pull in black.
    void BleedEdges(int passes);

    // 8-bit straight RGBA, rows top first.
    std::vector<unsigned char> Bytes() const;
    bool WritePng(const std::string& path) const;

private:
    int mWidth;
    int mHeight;
    std::vector<float> mPixels; // premultiplied r, g, b, a
};
