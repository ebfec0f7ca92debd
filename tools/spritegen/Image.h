#pragma once
// A small in-memory picture with the few drawing operations the sprites need.
// Pixels are 8-bit RGB or RGBA, rows top first, the layout PNG files store.
#include <cstdint>
#include <string>
#include <vector>

struct Rgba
{
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
};

struct Point
{
    float x = 0.0f;
    float y = 0.0f;
};

class Image
{
public:
    // A picture of width x height pixels, all transparent black (RGBA) or
    // black (RGB). `channels` is 3 or 4.
    Image(int width, int height, int channels);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    int Channels() const { return mChannels; }

    // Pixels outside the picture are ignored; RGB pictures drop the alpha.
    void Set(int x, int y, Rgba colour);
    Rgba Get(int x, int y) const;

    // Writes the picture as a PNG file; false when it could not be written.
    bool WritePng(const std::string& path) const;

private:
    int mWidth;
    int mHeight;
    int mChannels;
    std::vector<std::uint8_t> mPixels; // mWidth * mHeight * mChannels bytes
};

// Shapes are tested at pixel centres (x + 0.5, y + 0.5), so edges are crisp
// and the same on every run.
void FillRect(Image& image, int x0, int y0, int x1, int y1, Rgba colour); // [x0, x1) x [y0, y1)
void FillCircle(Image& image, float cx, float cy, float radius, Rgba colour);
void FillEllipse(Image& image, float cx, float cy, float rx, float ry, Rgba colour);
void FillRoundedRect(Image& image, int x0, int y0, int x1, int y1, float radius, Rgba colour);
// Even-odd rule; the polygon closes itself.
void FillPolygon(Image& image, const std::vector<Point>& polygon, Rgba colour);
// A straight line `width` pixels wide.
void DrawLine(Image& image, Point from, Point to, float width, Rgba colour);
