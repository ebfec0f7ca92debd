/*
 * Decodes image files into CPU memory and uploads them as GL textures. The constructor decodes
 * first and only then asks for a GL context, so size and channel count are recorded even when no
 * texture can be made. Both lookup functions answer 0 for a value they do not know: decoding then
 * rejects the image, and binding leaves the wrap alone.
 */
#include "graphics/Texture.h"

#include "core/FilePath.h"

#include "graphics/GLCheck.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdio>

namespace
{
// unique_ptr skips its deleter for a null pointer, so a failed fopen never reaches fclose.
struct CloseFile
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, CloseFile>;

DecodedImage Decode(std::FILE* file, int desiredChannels)
{
    DecodedImage image;
    int width = 0;
    int height = 0;
    int channels = 0;
    image.pixels.reset(stbi_load_from_file(file, &width, &height, &channels, desiredChannels));
    if (!image.pixels)
        return image;
    image.width = width;
    image.height = height;
    // stb reports the channels stored in the file even when it converts: a grey-and-alpha file
    // decoded with 4 reports 2 but holds 4 bytes a pixel.
    image.channels = desiredChannels != 0 ? desiredChannels : channels;
    return image;
}
} // namespace

void DecodedImage::FreePixels::operator()(unsigned char* data) const
{
    // stb allocated the pixels, so stb has to free them.
    stbi_image_free(data);
}

DecodedImage DecodeImageFile(const std::string& path)
{
    const FileHandle file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return {};
    DecodedImage image = Decode(file.get(), 0);
    if (image.channels == 2)
    {
        // GL has no grey-and-alpha format in core profile: decode again with
        // the grey spread over red, green and blue.
        std::rewind(file.get());
        image = Decode(file.get(), 4);
    }
    // A failed decode has 0 channels and so leaves here too.
    if (TextureFormatForChannels(image.channels) == 0)
        return {};
    return image;
}

GLenum TextureFormatForChannels(int channels)
{
    switch (channels)
    {
    case 1:
        return GL_RED;
    case 3:
        return GL_RGB;
    case 4:
        return GL_RGBA;
    default:
        return 0;
    }
}

GLenum WrapParameterForMode(int wrapMode)
{
    switch (wrapMode)
    {
    case 0:
        return GL_REPEAT;
    case 1:
        return GL_MIRRORED_REPEAT;
    case 2:
        return GL_CLAMP_TO_EDGE;
    case 3:
        return GL_CLAMP_TO_BORDER;
    default:
        return 0;
    }
}

Texture::Texture(const std::string& path) : mPath(ForwardSlashes(path))
{
    const DecodedImage image = DecodeImageFile(mPath);
    mWidth = image.width;
    mHeight = image.height;
    mChannels = image.channels;

    // A failed image still gets a (0 x 0) texture, so binding it is harmless.
    if (!GLContextReady())
        return;
    const GLenum format = image.pixels ? TextureFormatForChannels(image.channels) : GL_RGBA;
    glGenTextures(1, &mId);
    glBindTexture(GL_TEXTURE_2D, mId);
    // GL's default alignment is 4: an RGB image 5 pixels wide has rows of 15 bytes, which GL would
    // step through as 16, skewing the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1); // rows are tightly packed
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), mWidth, mHeight, 0, format,
                 GL_UNSIGNED_BYTE, image.pixels.get());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_MIRRORED_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_MIRRORED_REPEAT);
    // Matches the mirrored repeat set just above, so a first Bind with mode 1 changes nothing.
    mWrapMode = 1;
    // No mipmaps are made here, and GL's default minifying filter needs them; without this line
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    CHECK_GL_ERROR();
}

void Texture::Bind(int wrapMode, int unit) const
{
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, mId);
    // Wrap is state of the texture object, not of the unit, so the remembered mode holds whichever
    // unit it was last bound to.
    if (HasWrapMode(wrapMode))
        return;
    const auto wrap = static_cast<GLint>(WrapParameterForMode(wrapMode));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    mWrapMode = wrapMode;
}

bool Texture::HasWrapMode(int wrapMode) const
{
    return WrapParameterForMode(wrapMode) == 0 || wrapMode == mWrapMode;
}
