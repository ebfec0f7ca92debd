/*
 * Keeps pixels as premultiplied floats while they are painted and converts them on the way out.
 * Blend and Place write the store, Get divides alpha back out, and Bytes and WritePng read through
 * Get. BleedEdges belongs after the painting: it leaves straight colour in pixels of alpha 0,
 * which a later Blend would mix in as if it were premultiplied.
 */
#include "Canvas.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

Canvas::Canvas(int width, int height)
    : mWidth(width), mHeight(height),
      mPixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0.0f)
{
}

void Canvas::Blend(int x, int y, const Colour& colour, double coverage)
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return;
    // Alpha 0.5 at coverage 0.5 gives 0.25. The clamp also keeps `keep` within 0..1.
    const double alpha = std::clamp(colour.a * coverage, 0.0, 1.0);
    if (alpha <= 0.0)
        return;
    float* p = &mPixels[(static_cast<std::size_t>(y) * mWidth + x) * 4];
    // White at alpha 0.5 over opaque black gives 0.5 + 0 * 0.5 = 0.5 in colour and 0.5 + 1 * 0.5 =
    // 1 in alpha.
    const double keep = 1.0 - alpha;
    p[0] = static_cast<float>(colour.r * alpha + p[0] * keep);
    p[1] = static_cast<float>(colour.g * alpha + p[1] * keep);
    p[2] = static_cast<float>(colour.b * alpha + p[2] * keep);
    p[3] = static_cast<float>(alpha + p[3] * keep);
}

Colour Canvas::Get(int x, int y) const
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return {0.0, 0.0, 0.0, 0.0};
    const float* p = &mPixels[(static_cast<std::size_t>(y) * mWidth + x) * 4];
    // Avoids dividing by zero; the channels are zero here or hold the straight colour left by
    // BleedEdges.
    if (p[3] <= 0.0f)
        return {p[0], p[1], p[2], 0.0};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

void Canvas::Place(const Canvas& source, int x, int y)
{
    for (int sy = 0; sy < source.mHeight; ++sy)
        for (int sx = 0; sx < source.mWidth; ++sx)
        {
            const int tx = x + sx;
            const int ty = y + sy;
            // Parts reaching over the border are clipped.
            if (tx < 0 || ty < 0 || tx >= mWidth || ty >= mHeight)
                continue;
            const float* from =
                &source.mPixels[(static_cast<std::size_t>(sy) * source.mWidth + sx) * 4];
            float* to = &mPixels[(static_cast<std::size_t>(ty) * mWidth + tx) * 4];
            // Copies transparent pixels too, so an overlapping source erases what lies under it.
            std::copy(from, from + 4, to);
        }
}

void Canvas::BleedEdges(int passes)
{
    // Transparent pixels keep a straight colour in r, g, b (alpha 0), which
    // the premultiplied store cannot hold; such pixels are marked by alpha 0
    // and colour channels that hold the straight colour directly.
    for (int pass = 0; pass < passes; ++pass)
    {
        // Reading the old pixels and writing to a copy moves colour one pixel per pass, whatever
        // the scan order.
        std::vector<float> next = mPixels;
        for (int y = 0; y < mHeight; ++y)
            for (int x = 0; x < mWidth; ++x)
            {
                float* p = &next[(static_cast<std::size_t>(y) * mWidth + x) * 4];
                if (mPixels[(static_cast<std::size_t>(y) * mWidth + x) * 4 + 3] > 0.0f ||
                    p[0] + p[1] + p[2] > 0.0f)
                    continue;
                double sum[3] = {0.0, 0.0, 0.0};
                int count = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                    {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= mWidth || ny >= mHeight)
                            continue;
                        const Colour c = Get(nx, ny);
                        // Neighbours without colour are left out of the average, which would
                        // otherwise darken.
                        if (c.a <= 0.0 && c.r + c.g + c.b <= 0.0)
                            continue;
                        sum[0] += c.r;
                        sum[1] += c.g;
                        sum[2] += c.b;
                        ++count;
                    }
                if (count == 0)
                    continue;
                // Alpha is not written and stays 0, so the pixel remains invisible.
                p[0] = static_cast<float>(sum[0] / count);
                p[1] = static_cast<float>(sum[1] / count);
                p[2] = static_cast<float>(sum[2] / count);
            }
        mPixels = std::move(next);
    }
}

std::vector<unsigned char> Canvas::Bytes() const
{
    std::vector<unsigned char> bytes(static_cast<std::size_t>(mWidth) * mHeight * 4);
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x)
        {
            const Colour c = Get(x, y);
            unsigned char* out = &bytes[(static_cast<std::size_t>(y) * mWidth + x) * 4];
            // Rounds to nearest: 0.5 * 255 = 127.5 becomes 128. Bled pixels keep their colour
            // beside alpha 0.
            const double channels[4] = {c.r, c.g, c.b, c.a};
            for (int i = 0; i < 4; ++i)
                out[i] = static_cast<unsigned char>(
                    std::lround(std::clamp(channels[i], 0.0, 1.0) * 255.0));
        }
    return bytes;
}

bool Canvas::WritePng(const std::string& path) const
{
    const std::vector<unsigned char> bytes = Bytes();
    // The last argument is the row stride in bytes; stb returns 0 on failure.
    return stbi_write_png(path.c_str(), mWidth, mHeight, 4, bytes.data(), mWidth * 4) != 0;
}
