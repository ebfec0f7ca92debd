#include "game/Fad.h"

#include "core/FrameRateController.h"
#include "core/InputManager.h"
#include "game/GameManager.h"

#include <cmath>
#include <cstddef>

namespace
{
// Any pad button pressed since the last poll, or any key down (also one
// already held when the Fad was made). The button tests consume the press.
bool AnyPress(InputManager& input)
{
    if (input.mController != nullptr)
        for (int button = 0; button < InputManager::kButtonCount; ++button)
            if (input.ButtonTriggered(button))
                return true;
    for (int scancode = 0; scancode < InputManager::kKeyCount; ++scancode)
        if (input.mKeyHeld[static_cast<std::size_t>(scancode)] || input.KeyTriggered(scancode))
            return true;
    return false;
}
} // namespace

void Fad::Update()
{
    RestartOnKey();
    GameManager& game = *GameManager::GetInstance();
    if (mLogoRunning && !mHeld)
    {
        mCountdown -= static_cast<float>(FrameRateController::GetInstance()->mDeltaTime);
        float u = 0.0f;
        const FadePhase phase = ApplyPhase(std::fabs(mCountdown), u);
        ShowBackward(phase, u);
        if (phase == FadePhase::Covered)
            mHeld = true;
        else if (phase == FadePhase::FadeIn)
            game.mFadeInRunning = true;
        if (std::fabs(mCountdown) >= mFadeOutEnd)
        {
            mCountdown = 0.0f;
            mLogoRunning = false;
        }
    }
    if (AnyPress(*InputManager::GetInstance()))
    {
        mHeld = false;
        game.mLevelChangeRequested = true;
    }
}
