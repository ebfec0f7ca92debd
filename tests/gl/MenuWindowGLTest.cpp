// The options' window entries on the real window: its size and its
// full-screen mode. Each test gives the shared window back as it found it.
#include "GLTestWindow.h"
#include "game/FullScreen.h"
#include "game/ResolutionChanger.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <limits>

namespace
{
// Pumps events until `done` holds (up to two seconds).
template <class Condition> bool WaitFor(Condition done)
{
    // The condition is tested before each 10 ms sleep, so one that already holds costs no wait.
    // The call at the end decides the result, so a change during the last sleep still counts.
    for (int tries = 0; tries < 200 && !done(); ++tries)
    {
        SDL_PumpEvents();
        SDL_Delay(10);
    }
    return done();
}

bool WindowSizeIs(SDL_Window* window, int width, int height)
{
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return w == width && h == height;
}
} // namespace

class MenuWindowGLTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        mWindow = Graphics().mWindow;
        // SDL's desktop full-screen value contains the plain full-screen bit, so the masked value
        // tells three states apart: 0 for windowed, that bit alone for real full screen, both bits
        // for desktop.
        mFlags = SDL_GetWindowFlags(mWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_GetWindowSize(mWindow, &mWidth, &mHeight);
        // A size set in desktop full screen is lost when it ends: windowed first.
        SDL_SetWindowFullscreen(mWindow, 0);
        WaitFor([&] { return (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_FULLSCREEN) == 0; });
    }
    void TearDown() override
    {
        // Full screen ends before the size is restored, for the same reason as in SetUp; the saved
        // mode comes last.
        SDL_SetWindowFullscreen(mWindow, 0);
        ResizeWindow(mWindow, mWidth, mHeight);
        SDL_SetWindowFullscreen(mWindow, mFlags);
        WaitFor(
            [&]
            { return (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP) == mFlags; });
        GLTest::TearDown();
    }

    SDL_Window* mWindow = nullptr;
    Uint32 mFlags = 0;
    int mWidth = 0;
    int mHeight = 0;
};

TEST_F(MenuWindowGLTest, ResolutionTruncatesAndInvalidSizesChangeNothing)
{
    ResolutionChanger changer;
    // Rounding would give 1281 here, so only truncation passes.
    changer.mSizeX = 1280.9f;
    changer.mSizeY = 720.2f;
    changer.Activate();
    // The loop below takes this size as its baseline, so the test stops if it is never reached.
    ASSERT_TRUE(WaitFor([&] { return WindowSizeIs(mWindow, 1280, 720); }));

    for (const float bad : {0.0f, 16385.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        changer.mSizeX = bad;
        // The height stays valid, so applying just that half would show up as 600.
        changer.mSizeY = 600.0f;
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        changer.Activate();
        ::testing::internal::GetCapturedStdout();
        ::testing::internal::GetCapturedStderr();
        // WaitFor would return at once, as the size already matches; the fixed pause gives an
        // unwanted resize time to arrive.
        SDL_PumpEvents();
        SDL_Delay(50);
        SDL_PumpEvents();
        EXPECT_TRUE(WindowSizeIs(mWindow, 1280, 720)) << bad;
    }
}

TEST_F(MenuWindowGLTest, FullScreenUsesTheRealModeAndWindowedCentres)
{
    FullScreen entry;
    entry.mFullScreen = true;
    entry.Activate();
    const Uint32 flags = SDL_GetWindowFlags(mWindow);
    EXPECT_NE(flags & SDL_WINDOW_FULLSCREEN, 0u);
    // The whole masked value is compared, since the plain bit is set in desktop mode too.
    EXPECT_NE(flags & SDL_WINDOW_FULLSCREEN_DESKTOP,
              static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));

    entry.mFullScreen = false;
    ResizeWindow(mWindow, 800, 600); // a size that leaves room to centre
    entry.Activate();
    EXPECT_EQ(SDL_GetWindowFlags(mWindow) & SDL_WINDOW_FULLSCREEN, 0u);
    SDL_Rect screen{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0) << SDL_GetError();
    int width = 0;
    int height = 0;
    // The centre is worked out from the size the window really has, which may differ from the one
    // requested.
    SDL_GetWindowSize(mWindow, &width, &height);
    int expectedX = 0;
    int expectedY = 0;
    CentredWindowPosition(screen.w, screen.h, width, height, expectedX, expectedY);
    EXPECT_TRUE(WaitFor(
        [&]
        {
            int x = 0;
            int y = 0;
            SDL_GetWindowPosition(mWindow, &x, &y);
            return x == expectedX && y == expectedY;
        }))
        << "expected " << expectedX << ", " << expectedY;
}
