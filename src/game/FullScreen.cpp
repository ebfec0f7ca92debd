#include "game/FullScreen.h"

#include "graphics/GraphicsManager.h"

#include <SDL.h>

#include <nlohmann/json.hpp>

void CentredWindowPosition(int screenWidth, int screenHeight, int windowWidth, int windowHeight,
                           int& x, int& y)
{
    x = (screenWidth - windowWidth) / 2;
    y = (screenHeight - windowHeight) / 2;
}

void FullScreen::Activate()
{
    SDL_Window* window = GraphicsManager::GetInstance()->mWindow;
    if (window == nullptr)
        return;
    // The real full-screen mode, not the desktop one the program starts in.
    const Uint32 flags = mFullScreen ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN) : 0u;
    SDL_SetWindowFullscreen(window, flags);
    if (mFullScreen)
        return;
    SDL_Rect screen{};
    if (SDL_GetDisplayBounds(0, &screen) != 0)
        return; // no screen metrics: the window stays where SDL put it
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    int x = 0;
    int y = 0;
    CentredWindowPosition(screen.w, screen.h, width, height, x, y);
    SDL_SetWindowPosition(window, x, y);
}

void FullScreen::ToJson(nlohmann::json& out) const
{
    out["on"] = mFullScreen;
}

void FullScreen::FromJson(const nlohmann::json& in)
{
    // get<bool> accepts only a boolean ("type must be boolean, but is ...").
    mFullScreen = in.at("on").get<bool>();
}
