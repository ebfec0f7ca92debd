/*
 * Builds, resizes and frees the GL objects behind an off-screen picture. The constructor fixes the
 * size, then makes the framebuffer, its colour texture and its depth renderbuffer; Resize gives
 * the same names new storage, so the attachments need no renewal. Both share the helpers that
 * resolve -1 and allocate storage, and the destructor and Resize touch GL only after checking that
 * the recorded context is the current one.
 */
#include "graphics/RenderTarget.h"

#include "graphics/GLCheck.h"
#include "graphics/GraphicsManager.h"

namespace
{
// -1 takes the renderer's window size in pixels (0 without a window).
void ResolveSize(int& width, int& height)
{
    // Each side is resolved on its own: -1 x 256 with a window of 1280 x 720 becomes 1280 x 256.
    if (width != -1 && height != -1)
        return;
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_Window* window = GraphicsManager::GetInstance()->mWindow;
    if (window != nullptr)
        SDL_GL_GetDrawableSize(window, &windowWidth, &windowHeight);
    if (width == -1)
        width = windowWidth;
    if (height == -1)
        height = windowHeight;
}

void AllocateColor(const Texture& color)
{
    // Leaves the texture bound; the constructor's filter calls rely on that.
    glBindTexture(GL_TEXTURE_2D, color.mId);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, color.mWidth, color.mHeight, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 nullptr);
}

void AllocateDepth(GLuint renderbuffer, int width, int height)
{
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT, width, height);
}
} // namespace

RenderTarget::RenderTarget(int width, int height) : mColor(std::make_unique<Texture>())
{
    ResolveSize(width, height);
    mColor->mWidth = width;
    mColor->mHeight = height;
    if (!GLContextReady())
        return;
    mContext = SDL_GL_GetCurrentContext();

    glGenFramebuffers(1, &mFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);

    glGenTextures(1, &mColor->mId);
    AllocateColor(*mColor);
    // The texture has only level 0. GL's default minifying filter wants mipmaps and would leave it
    // incomplete for sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);

    glGenRenderbuffers(1, &mDepthBuffer);
    AllocateDepth(mDepthBuffer, width, height);

    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mDepthBuffer);
    glFramebufferTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, mColor->mId, 0);
    const GLenum drawBuffers[] = {GL_COLOR_ATTACHMENT0};
    glDrawBuffers(1, drawBuffers);

    // An incomplete target simply draws nothing.
    static_cast<void>(glCheckFramebufferStatus(GL_FRAMEBUFFER));
    CHECK_GL_ERROR();
}

RenderTarget::~RenderTarget()
{
    if (!OwnContextCurrent())
        return;
    glDeleteFramebuffers(1, &mFramebuffer);
    glDeleteRenderbuffers(1, &mDepthBuffer);
    glDeleteTextures(1, &mColor->mId);
    // The Texture record lives until the members are destroyed after this body, so it must not
    // keep a deleted name.
    mColor->mId = 0;
    // The renderer's cache may still count the texture's name as bound, and
    // the next texture made may get that name back.
    GraphicsManager::GetInstance()->mGLState.Forget();
    CHECK_GL_ERROR();
}

void RenderTarget::Resize(int width, int height)
{
    ResolveSize(width, height);
    mColor->mWidth = width;
    mColor->mHeight = height;
    if (!OwnContextCurrent())
        return;
    // This binds the texture without telling the renderer's state cache. In a camera pass that is
    // made good by the Forget that follows BindTarget before the first sprite draws.
    AllocateColor(*mColor);
    AllocateDepth(mDepthBuffer, width, height);
    CHECK_GL_ERROR();
}

bool RenderTarget::OwnContextCurrent() const
{
    // The null test comes first because with no context at all both sides of the comparison would
    // be null and count as equal.
    return mContext != nullptr && SDL_GL_GetCurrentContext() == mContext && GLContextReady();
}
