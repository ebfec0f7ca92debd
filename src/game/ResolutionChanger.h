#pragma once
#include "game/OptComp.h"

#include <optional>

// Window size in whole pixels.
struct WindowPixels
{
    int width = 0;
    int height = 0;
};

// Options sub-menu entry: sets the game window to its size, each side
// truncated to whole pixels.
class ResolutionChanger : public OptComp
{
public:
    ZENTRIK_TYPE(ResolutionChanger, OptComp)

    static constexpr float kMaxSide = 16384.0f; // SDL's largest window side

    // The window size when it is valid; otherwise nothing changes, with one
    // line on the console and on standard error.
    void Activate() override;
    // "x" and "y" as floating-point numbers.
    void ToJson(nlohmann::json& out) const override;
    // "x" and "y": any JSON number or a boolean; both required.
    void FromJson(const nlohmann::json& in) override;

    // The truncated size, or nothing (reported) when a side is not finite
    // or its truncation lies outside 1..kMaxSide: casting such a float to int
    // would be undefined.
    std::optional<WindowPixels> ValidSize() const;

    float mSizeX = 1280.0f;
    float mSizeY = 720.0f;
};
