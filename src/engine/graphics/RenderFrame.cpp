#include "graphics/GraphicsManager.h"

// Interim frame until the cameras and sprites land: clears the window.
void GraphicsManager::RenderFrame()
{
    if (mWindow == nullptr || mContext == nullptr)
        return;
    int w = 0;
    int h = 0;
    WindowSize(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GraphicsManager::ForgetRenderTarget(const RenderTarget*) {}
void GraphicsManager::FlushDebugLines(const ZGameObject*) {}
void GraphicsManager::DrawLineNow(const Mat4&, Vec2, Vec2, Vec4, const Mat3*) {}
void GraphicsManager::DrawRectOutline(const Mat3&, const Mat4&, Vec4) {}
