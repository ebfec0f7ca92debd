/*
 * Stores a picture as one packed byte buffer and draws filled shapes into it. The curved and
 * slanted shapes pass a yes-or-no test to FillWhere, which tries it on the whole picture, while
 * FillRect walks just its own range. Both paint through Image::Set, which clips to the picture and
 * replaces the old pixel instead of blending. Later shapes therefore cover earlier ones, and a
 * transparent colour cuts a hole.
 */
#include "Image.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

Image::Image(int width, int height, int channels)
    : mWidth(width), mHeight(height), mChannels(channels),
      mPixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                  static_cast<std::size_t>(channels),
              0)
{
}

void Image::Set(int x, int y, Rgba colour)
{
    // Shapes may hang over the border because of this check; without it a negative or too large
    // coordinate would index outside the buffer.
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return;
    // Rows follow each other without padding: in a 64-wide RGBA picture, (2, 1) starts at byte (64
    // + 2) * 4 = 264.
    std::uint8_t* p = &mPixels[(static_cast<std::size_t>(y) * mWidth + x) * mChannels];
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    if (mChannels == 4)
        p[3] = colour.a;
}

Rgba Image::Get(int x, int y) const
{
    // There is no clipping as in Set, so x and y must lie inside the picture.
    const std::uint8_t* p = &mPixels[(static_cast<std::size_t>(y) * mWidth + x) * mChannels];
    return {p[0], p[1], p[2], mChannels == 4 ? p[3] : std::uint8_t{255}};
}

bool Image::WritePng(const std::string& path) const
{
    return stbi_write_png(path.c_str(), mWidth, mHeight, mChannels, mPixels.data(),
                          mWidth * mChannels) != 0;
}

namespace
{
// Calls `inside(px, py)` at every pixel centre and paints where it is true.
template <class Test> void FillWhere(Image& image, Rgba colour, Test inside)
{
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (inside(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f))
                image.Set(x, y, colour);
}

float DistanceToSegment(Point p, Point a, Point b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    // t is the place of the nearest point along the segment, 0 at a and 1 at b. A segment of no
    // length uses t = 0, which avoids dividing by zero and measures the distance to a.
    float t = lengthSquared > 0.0f ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0.0f;
    // Without the clamp the distance would be to the endless line; with it, lines drawn by
    // DrawLine get round ends.
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}
} // namespace

void FillRect(Image& image, int x0, int y0, int x1, int y1, Rgba colour)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            image.Set(x, y, colour);
}

void FillCircle(Image& image, float cx, float cy, float radius, Rgba colour)
{
    FillEllipse(image, cx, cy, radius, radius, colour);
}

void FillEllipse(Image& image, float cx, float cy, float rx, float ry, Rgba colour)
{
    FillWhere(image, colour,
              [&](float px, float py)
              {
                  const float u = (px - cx) / rx;
                  const float v = (py - cy) / ry;
                  return u * u + v * v <= 1.0f;
              });
}

void FillRoundedRect(Image& image, int x0, int y0, int x1, int y1, float radius, Rgba colour)
{
    const float left = static_cast<float>(x0) + radius;
    const float right = static_cast<float>(x1) - radius;
    const float top = static_cast<float>(y0) + radius;
    const float bottom = static_cast<float>(y1) - radius;
    FillWhere(image, colour,
              [&](float px, float py)
              {
                  if (px < static_cast<float>(x0) || px > static_cast<float>(x1) ||
                      py < static_cast<float>(y0) || py > static_cast<float>(y1))
                      return false;
                  // Distance from the inner rectangle: inside it, zero.
                  const float dx = std::max({left - px, 0.0f, px - right});
                  // Only in a corner are dx and dy both above zero, which rounds it. For a box
                  // from 2 to 62 with radius 11, the pixel centre (2.5, 2.5) gives 10.5 both ways,
                  // and 220.5 > 121 leaves it out.
                  const float dy = std::max({top - py, 0.0f, py - bottom});
                  return dx * dx + dy * dy <= radius * radius;
              });
}

void FillPolygon(Image& image, const std::vector<Point>& polygon, Rgba colour)
{
    FillWhere(image, colour,
              [&](float px, float py)
              {
                  bool inside = false;
                  // j starts at the last point, so the first edge tested is the one that closes
                  // the polygon.
                  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
                  {
                      const Point& a = polygon[i];
                      const Point& b = polygon[j];
                      // Counts the edges crossed to the right of the pixel. An edge counts only
                      // when its ends lie on different sides of py, so horizontal edges drop out
                      // and the division below never has a zero divisor.
                      if ((a.y > py) != (b.y > py) &&
                          px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x)
                          inside = !inside;
                  }
                  return inside;
              });
}

void DrawLine(Image& image, Point from, Point to, float width, Rgba colour)
{
    FillWhere(image, colour,
              [&](float px, float py) {
                  return DistanceToSegment({px, py}, from, to) <= width * 0.5f;
              });
}
