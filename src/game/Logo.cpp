#include "game/Logo.h"

#include "core/FrameRateController.h"
#include "game/GameManager.h"

#include <cmath>
#include <nlohmann/json.hpp>

void Logo::Update()
{
    if (!mLogoRunning)
        return;
    mTimer += static_cast<float>(FrameRateController::GetInstance()->mDeltaTime);
    float u = 0.0f;
    const FadePhase phase = ApplyPhase(std::fabs(mTimer), u);
    ShowForward(phase, u);
    if (std::fabs(mTimer) >= mFadeOutEnd)
    {
        mTimer = 0.0f;
        mLogoRunning = false;
        GameManager::GetInstance()->mLevelChangeRequested = true;
    }
}

void Logo::ToJson(nlohmann::json& out) const
{
    WriteTimes(out);
    out["lvl"] = mNextLevel;
}

void Logo::FromJson(const nlohmann::json& in)
{
    ReadTimes(in, true);
    mNextLevel = in.at("lvl").get<std::string>();
}

void Logo::Inspect() {}
