/*
 * Advances a timed fade, requests the level change while its phase is Covered, and stops once the
 * timer's magnitude reaches mFadeOutEnd.
 */
#include "game/Warper.h"

#include "core/FrameRateController.h"
#include "game/GameManager.h"

#include <cmath>

void Warper::Update()
{
    RestartOnKey();
    if (!mLogoRunning)
        return;
    mTimer += static_cast<float>(FrameRateController::GetInstance()->mDeltaTime);
    float u = 0.0f;
    const FadePhase phase = ApplyPhase(std::fabs(mTimer), u);
    ShowForward(phase, u);
    if (phase == FadePhase::Covered)
        GameManager::GetInstance()->mLevelChangeRequested = true;
    if (std::fabs(mTimer) >= mFadeOutEnd)
    {
        // Reset so that a later run starts at the beginning.
        mTimer = 0.0f;
        mLogoRunning = false;
    }
}
