#pragma once
// An off-screen colour and depth target that a camera renders into. Its GPU
// objects live until the process ends, like textures.
#include "graphics/Texture.h"

#include <GL/glew.h>

#include <memory>

class RenderTarget
{
public:
    // Builds the framebuffer with an RGB colour texture and a depth
    // renderbuffer of width x height; -1 for either size takes that dimension
    // of the renderer's window. The new framebuffer stays bound.
    RenderTarget(int width, int height);
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Re-allocates the colour texture (RGB, no data) and the depth buffer at
    // the new size (-1 as above) and records it, so both attachments keep one
    // size and the framebuffer stays complete. The framebuffer binding is left
    // as it was.
    void Resize(int width, int height);

    GLuint mFramebuffer = 0;
    GLuint mDepthBuffer = 0;         // depth renderbuffer, same size as the colour
    std::unique_ptr<Texture> mColor; // colour attachment; mWidth, mHeight: its size on the GPU
};
