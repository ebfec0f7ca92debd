#pragma once
#include "game/OptComp.h"

#include <cstdint>

// Options sub-menu entry: sets the swap interval of the GL context.
class VsyncOnOff : public OptComp
{
public:
    ZENTRIK_TYPE(VsyncOnOff, OptComp)

    // What sets the interval: SDL_GL_SetSwapInterval's contract, 0 when
    // accepted. Replaceable, since some drivers refuse every interval.
    using SwapIntervalSetter = int (*)(int interval);

    // mSwapInterval; a refused -1 (adaptive) falls back to 1. A refusal
    // that leaves nothing set changes nothing and prints one line on the
    // console and on standard error.
    void Activate() override;
    // "On" (integer).
    void ToJson(nlohmann::json& out) const override;
    // "On": any JSON number or a boolean, truncated to an integer; required.
    void FromJson(const nlohmann::json& in) override;

    // The setter in use (SDL_GL_SetSwapInterval unless replaced); null
    // restores SDL's.
    static SwapIntervalSetter& SwapInterval();

    std::int32_t mSwapInterval = 0;
};
