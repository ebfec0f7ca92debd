/*
 * Applies a stored swap interval to the GL context through a replaceable function pointer, and
 * carries that number to and from JSON. Activate takes the current setter from SwapInterval, tries
 * the stored value, and reports a refusal on both output streams.
 */
#include "game/VsyncOnOff.h"

#include "core/JsonValues.h"

#include <SDL.h>

#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

namespace
{
int SdlSwapInterval(int interval)
{
    return SDL_GL_SetSwapInterval(interval);
}

void ReportRefused(int interval)
{
    const std::string message =
        "Swap interval " + std::to_string(interval) + " refused: vertical sync unchanged";
    std::cout << message << std::endl;
    std::cerr << "halvenor: " << message << std::endl;
}
} // namespace

VsyncOnOff::SwapIntervalSetter& VsyncOnOff::SwapInterval()
{
    static SwapIntervalSetter setter = &SdlSwapInterval;
    // The returned reference lets a caller store null at any time, so this check runs on every
    // call, not only the first.
    if (setter == nullptr)
        setter = &SdlSwapInterval;
    return setter;
}

void VsyncOnOff::Activate()
{
    const SwapIntervalSetter set = SwapInterval();
    if (set(mSwapInterval) == 0)
        return;
    // Adaptive sync is an extension; plain sync is the nearest choice.
    if (mSwapInterval == -1 && set(1) == 0)
        return;
    ReportRefused(mSwapInterval);
}

void VsyncOnOff::ToJson(nlohmann::json& out) const
{
    out["On"] = mSwapInterval;
}

void VsyncOnOff::FromJson(const nlohmann::json& in)
{
    mSwapInterval = ReadInteger(in.at("On"));
}
