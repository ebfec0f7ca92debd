#pragma once
// An off-screen colour and depth target that a camera renders into. It owns
// its framebuffer, colour texture and depth renderbuffer and deletes them
// when it is freed, as long as the GL context they were made in is current;
// without it they went with that context.
#include "graphics/Texture.h"

#include <GL/glew.h>
#include <SDL.h>

#include <memory>

class RenderTarget
{
public:
    // Builds the framebuffer with an RGB colour texture and a depth
    // renderbuffer of width x height; -1 for either size takes that dimension
    // of the renderer's window. The new framebuffer stays bound. Without a GL
    // context only the colour record is made (size set, no GL names).
    RenderTarget(int width, int height);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Re-allocates the colour texture (RGB, no data) and the depth buffer at
    // the new size (-1 as above) and records it, so both attachments keep one
    // size and the framebuffer stays complete. The framebuffer binding is left
    // as it was. Without the target's own context only the size is recorded.
    void Resize(int width, int height);

    GLuint mFramebuffer = 0;
    GLuint mDepthBuffer = 0;         // depth renderbuffer, same size as the colour
    std::unique_ptr<Texture> mColor; // colour attachment; mWidth, mHeight: its size on the GPU
    // The context the names belong to; null when none was current. Names of
    // another context would delete that context's objects.
    SDL_GLContext mContext = nullptr;

private:
    // The names may be used: their context is current (and GL is loaded).
    bool OwnContextCurrent() const;
};
