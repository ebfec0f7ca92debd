#pragma once
// An image texture on the GPU, one per image file (the resource manager wraps
// each in a TResource<Texture>), or the colour record of a render target.
// An image's GL texture lives until the process ends: the destructor frees
// only the record, since the resource manager may keep released textures
// alive until exit. A render target's colour texture is deleted by its
// RenderTarget.
#include <GL/glew.h>

#include <cstdint>
#include <memory>
#include <string>

// A decoded image: rows top first, tightly packed, `channels` bytes a pixel.
struct DecodedImage
{
    struct FreePixels
    {
        void operator()(unsigned char* pixels) const;
    };
    std::unique_ptr<unsigned char, FreePixels> pixels; // null when the file failed
    int width = 0;
    int height = 0;
    int channels = 0; // 1, 3 or 4 when decoded; 0 when the file failed
};

// Decodes an image file in its own channel count. Grey-and-alpha images come
// back as RGBA (4 channels), the one layout with a GL format that holds both.
// A file that cannot be opened or decoded gives no pixels, size 0 x 0 and
// 0 channels.
DecodedImage DecodeImageFile(const std::string& path);

// The GL format of an image with `channels` channels: 1 GL_RED, 3 GL_RGB,
// 4 GL_RGBA; 0 for any other count (nothing of it can be uploaded).
GLenum TextureFormatForChannels(int channels);

// The wrap parameter of a wrap mode: 0 GL_REPEAT, 1 GL_MIRRORED_REPEAT,
// 2 GL_CLAMP_TO_EDGE, 3 GL_CLAMP_TO_BORDER; 0 for any other mode.
GLenum WrapParameterForMode(int wrapMode);

class Texture
{
public:
    // An empty record without a GL texture (a render target's colour).
    Texture() = default;
    // Loads an image file (backslashes read as "/") into a new GL texture,
    // not flipped: the top row lands at v = 0. A file that cannot be opened
    // or decoded still gets a GL texture, of size 0 x 0 with 0 channels.
    explicit Texture(const std::string& path);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Binds the texture on unit GL_TEXTURE0 + `unit` (left active) and sets
    // both wrap directions from `wrapMode` (WrapParameterForMode); other
    // modes leave the wrap as it was. The wrap is set only when it differs
    // from the one the texture last had: every change costs the driver a
    // fresh check of the texture at the next draw.
    void Bind(int wrapMode, int unit) const;
    // True when binding with `wrapMode` would leave the wrap as it is.
    bool HasWrapMode(int wrapMode) const;

    std::uint32_t mId = 0;      // GL texture name; 0 while none exists
    std::int32_t mWidth = 0;    // pixels; 0 when the image failed to load
    std::int32_t mHeight = 0;   // pixels; 0 when the image failed to load
    std::int32_t mChannels = 0; // channels uploaded, 1, 3 or 4; 0 when the image failed to load
    std::string mPath;          // the file it was loaded from; empty for render-target colours

private:
    mutable int mWrapMode = -1; // the wrap mode last set through Bind; -1 before
};
