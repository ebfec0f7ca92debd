#pragma once
#include "game/OptComp.h"

// Options sub-menu entry: SDL's real full-screen mode, or back to a window
// centred on the primary screen.
class FullScreen : public OptComp
{
public:
    ZENTRIK_TYPE(FullScreen, OptComp)

    // Nothing without a window.
    void Activate() override;
    // "on" (boolean).
    void ToJson(nlohmann::json& out) const override;
    // "on": only a boolean; required.
    void FromJson(const nlohmann::json& in) override;

    bool mFullScreen = false;
};

// The top-left corner that centres a window of the given size on a screen of
// the given size (integer halving).
void CentredWindowPosition(int screenWidth, int screenHeight, int windowWidth, int windowHeight,
                           int& x, int& y);
