#pragma once
// The whole colour texture of a render target read back, rows bottom-up, and
// its size as the GPU has it.
#include <GL/glew.h>

#include <array>
#include <cstddef>
#include <vector>

struct TexturePicture
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    // Red, green and blue of a pixel; all -1 outside the picture.
    std::array<int, 3> At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return {-1, -1, -1};
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(x)) *
                              3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

inline TexturePicture ReadTexture(GLuint texture)
{
    TexturePicture picture;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &picture.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &picture.height);
    picture.rgb.resize(static_cast<std::size_t>(picture.width) *
                       static_cast<std::size_t>(picture.height) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, picture.rgb.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return picture;
}
