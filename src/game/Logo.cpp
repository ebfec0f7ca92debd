/*
 * Plays a splash on Fader's timeline and then raises GameManager's level-change request. Each
 * update adds the frame time to mTimer, turns it into a phase with a fraction, and shows the
 * result.
 */
#include "game/Logo.h"

#include "core/FolderListing.h"
#include "core/FrameRateController.h"
#include "editor/GuiText.h"
#include "game/GameManager.h"

#include <cmath>
#include <imgui.h>
#include <nlohmann/json.hpp>

namespace
{
// While the node is open, a button per level file; a press names it.
void ChooseLevel(std::string& level)
{
    if (!ImGui::TreeNode("Level to Open"))
        return;
    for (const std::string& name : RegularFileNames("Data/Levels"))
        if (VerbatimButton(name))
            level = name;
    // Reached only when TreeNode returned true, since ImGui wants a TreePop for an open node
    // alone.
    ImGui::TreePop();
}
} // namespace

void Logo::Update()
{
    if (!mLogoRunning)
        return;
    mTimer += static_cast<float>(FrameRateController::GetInstance()->mDeltaTime);
    float u = 0.0f;
    const FadePhase phase = ApplyPhase(std::fabs(mTimer), u);
    ShowForward(phase, u);
    // Tested after ShowForward, so the final phase is still shown. Clearing mLogoRunning makes
    // later updates return at the top, and the request is not raised again.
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

void Logo::Inspect()
{
    ImGui::Separator();
    ImGui::TextUnformatted("Logo");
    if (InspectRemoveAndTimes())
        return;
    ChooseLevel(mNextLevel);
    ImGui::Separator();
}
