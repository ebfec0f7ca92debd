#pragma once
// An image texture on the GPU, one per image file (the resource manager wraps
// each in a TResource<Texture>).
#include <cstdint>
#include <string>

class Texture
{
public:
    // Records `path`; everything else stays 0 for now.
    explicit Texture(const std::string& path);

    std::uint32_t mId = 0;      // GL texture name; 0 while none exists
    std::int32_t mWidth = 0;    // pixels; 0 when the image failed to load
    std::int32_t mHeight = 0;   // pixels; 0 when the image failed to load
    std::int32_t mChannels = 0; // channels of the decoded image, 1 to 4; 0 when it failed to load
    std::string mPath;          // the file it was loaded from; empty for render-target colours
};
