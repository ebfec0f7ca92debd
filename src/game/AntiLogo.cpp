/*
 * Counts a clock down, replaying the logo's phases in reverse by its absolute value, and raises
 * the game's level change once it is spent.
 */
#include "game/AntiLogo.h"

#include "core/FrameRateController.h"
#include "game/GameManager.h"

#include <cmath>

void AntiLogo::Update()
{
    RestartOnKey();
    if (!mLogoRunning)
        return;
    mCountdown -= static_cast<float>(FrameRateController::GetInstance()->mDeltaTime);
    float u = 0.0f;
    const FadePhase phase = ApplyPhase(std::fabs(mCountdown), u);
    ShowBackward(phase, u);
    if (std::fabs(mCountdown) >= mFadeOutEnd)
    {
        mCountdown = 0.0f;
        mLogoRunning = false;
    }
    // Also true on each running step after zero, so the request is raised again.
    if (mCountdown <= 0.0f)
    {
        GameManager& game = *GameManager::GetInstance();
        game.mLevelChangeRequested = true;
        game.mFadeInRunning = false;
        game.mRespawnRequested = false;
        game.mFadesArmed = false;
        game.mRestartRequested = false;
    }
}
