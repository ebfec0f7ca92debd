#pragma once
// One window and GL context for the GL tests of the binary: the renderer's
// own (GraphicsManager::GetInstance), opened by the first test that needs it
// with the shipped shaders of Data/Shaders, and never shut down in the middle
// of the run (Shutdown quits SDL). Should another suite have quit SDL, the
// next test opens a fresh renderer and window; until then, whatever was
// registered with the renderer before its window opened stays.
#include "graphics/GraphicsManager.h"
#include "graphics/RenderTarget.h"
#include "support/TemporaryDirectory.h"

#include <array>
#include <filesystem>
#include <gtest/gtest.h>

// The directory whose "Data/Shaders" holds the shipped shaders: the nearest
// one above the test binary (the build tree links "Data" to the sources).
inline std::filesystem::path DataRoot()
{
    std::error_code error;
    auto directory = std::filesystem::canonical("/proc/self/exe", error).parent_path();
    for (; !directory.empty(); directory = directory.parent_path())
    {
        if (std::filesystem::exists(directory / "Data" / "Shaders" / "Quad.vert"))
            return directory;
        if (directory == directory.root_path())
            break;
    }
    return std::filesystem::current_path();
}

inline GraphicsManager& OpenTestWindow()
{
    GraphicsManager*& graphics = *GraphicsManager::InstancePtr();
    const bool diedWithSdl = graphics->mWindow != nullptr && SDL_WasInit(SDL_INIT_VIDEO) == 0;
    const bool shutDown = graphics->mWindow == nullptr && !graphics->mQuadVertices.empty();
    if (diedWithSdl || shutDown)
    {
        // Its window and context are gone: start over with a fresh renderer.
        graphics = new GraphicsManager();
    }
    if (graphics->mWindow == nullptr)
    {
        const ScopedWorkingDirectory inData(DataRoot());
        graphics->CreateWindowAndContext();
    }
    SDL_GL_MakeCurrent(graphics->mWindow, graphics->mContext);
    return *graphics;
}

// True when the window's drawable is `width` x `height` pixels.
inline bool Sizes(SDL_Window* window, int width, int height)
{
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return w == width && h == height;
}

// Resizes the window and waits (up to two seconds) for the drawable to follow.
inline bool ResizeWindow(SDL_Window* window, int width, int height)
{
    SDL_SetWindowSize(window, width, height);
    for (int tries = 0; tries < 200 && !Sizes(window, width, height); ++tries)
    {
        SDL_PumpEvents();
        SDL_Delay(10);
    }
    return Sizes(window, width, height);
}

class GLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mGraphics = &OpenTestWindow();
        while (glGetError() != GL_NO_ERROR)
        {
        }
    }
    void TearDown() override
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glBindVertexArray(0);
        glUseProgram(0);
        glDisable(GL_BLEND);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glActiveTexture(GL_TEXTURE0);
    }

    GraphicsManager& Graphics() { return *mGraphics; }

    GraphicsManager* mGraphics = nullptr;
};

// A small render target to draw into and read back: bound, with the viewport
// on it and cleared to black, from construction on.
class Offscreen
{
public:
    Offscreen(int width, int height) : mTarget(width, height), mWidth(width), mHeight(height)
    {
        Bind();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void Bind() const
    {
        glBindFramebuffer(GL_FRAMEBUFFER, mTarget.mFramebuffer);
        glViewport(0, 0, mWidth, mHeight);
    }
    // The pixel at (x, y), rows counted from the bottom as GL does.
    std::array<int, 3> Pixel(int x, int y) const
    {
        Bind();
        unsigned char rgb[3] = {};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        return {rgb[0], rgb[1], rgb[2]};
    }

    RenderTarget mTarget;
    int mWidth;
    int mHeight;
};
