/*
 * Checks a size read from JSON before it reaches SDL. Activate resizes only with the value
 * ValidSize returns, so a bad side is reported and leaves the window alone.
 */
#include "game/ResolutionChanger.h"

#include "core/JsonValues.h"
#include "graphics/GraphicsManager.h"

#include <SDL.h>

#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

namespace
{
bool ValidSide(float side)
{
    if (!std::isfinite(side))
        return false;
    // The range applies after truncation: 0.9 becomes 0 and is refused, while 16384.5 becomes
    // 16384 and passes.
    const float whole = std::trunc(side);
    return whole >= 1.0f && whole <= ResolutionChanger::kMaxSide;
}

void ReportInvalidSize(float x, float y)
{
    const std::string message = "Window size " + std::to_string(x) + " x " + std::to_string(y) +
                                " is outside 1..16384: the window keeps its size";
    std::cout << message << std::endl;
    std::cerr << "halvenor: " << message << std::endl;
}
} // namespace

std::optional<WindowPixels> ResolutionChanger::ValidSize() const
{
    // One bad side rejects the whole size, so width and height change together or not at all.
    if (!ValidSide(mSizeX) || !ValidSide(mSizeY))
    {
        ReportInvalidSize(mSizeX, mSizeY);
        return std::nullopt;
    }
    return WindowPixels{static_cast<int>(mSizeX), static_cast<int>(mSizeY)};
}

void ResolutionChanger::Activate()
{
    const std::optional<WindowPixels> size = ValidSize();
    if (!size)
        return;
    // Without a window a valid size is dropped silently.
    if (SDL_Window* window = GraphicsManager::GetInstance()->mWindow)
        SDL_SetWindowSize(window, size->width, size->height);
}

void ResolutionChanger::ToJson(nlohmann::json& out) const
{
    out["x"] = static_cast<double>(mSizeX);
    out["y"] = static_cast<double>(mSizeY);
}

void ResolutionChanger::FromJson(const nlohmann::json& in)
{
    mSizeX = ReadNumber(in.at("x"));
    mSizeY = ReadNumber(in.at("y"));
}
