/*
 * Drives a full-view fade on a timer: the owner's picture fades in, stays while covered, then
 * fades out. Restart zeroes the timer; while running, each Update adds the frame time, has
 * ApplyPhase turn it into a phase and a fraction, and passes both to ShowForward for the alpha.
 * The game sees the fade through GameManager's flags: mFadeInRunning during the fade in,
 * mRespawnRequested while mCovered holds. The four times are expected in ascending order.
 */
#include "game/Fader.h"

#include "core/FrameRateController.h"
#include "core/InputCodes.h"
#include "core/InputManager.h"
#include "core/JsonValues.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "editor/Editor.h"
#include "game/AnimatorMGR.h"
#include "game/GameManager.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsManager.h"
#include "graphics/Renderable.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

namespace
{
// The fraction `elapsed` of a phase `length` long. A phase of zero length is
// over as soon as it begins: dividing would give NaN or infinity, which a
// saved level writes as null and cannot read back.
float PhaseFraction(float elapsed, float length)
{
    if (length == 0.0f)
        return 1.0f;
    return elapsed / length;
}

// The owner covers the camera's view: same position, scaled to its size.
void FollowCamera(ZGameObject& owner)
{
    // Runs on each update, fading or not, so the picture already fits the view when a fade starts.
    // Only x and y are written; the rest of the owner's transform stays its own.
    const Camera* camera = FindSpaceCamera(&owner);
    if (camera == nullptr || camera->mOwner == nullptr || camera->mOwner->mTransform == nullptr ||
        owner.mTransform == nullptr)
        return;
    Transform& local = owner.mTransform->mLocal;
    const Transform& cameraLocal = camera->mOwner->mTransform->mLocal;
    local.positionX = cameraLocal.positionX;
    local.positionY = cameraLocal.positionY;
    local.scaleX = camera->mViewRect.x;
    local.scaleY = camera->mViewRect.y;
}

// An optional key that is missing leaves the time as it was, while a required one makes at()
// throw.
void ReadTime(const nlohmann::json& in, const char* key, float& time, bool required)
{
    if (required)
        time = ReadNumber(in.at(key));
    else if (in.is_object() && in.contains(key))
        time = ReadNumber(in.at(key));
}
} // namespace

void Fader::Initialize()
{
    mRenderable =
        mOwner != nullptr ? static_cast<Renderable*>(mOwner->FindComponent("Renderable")) : nullptr;
    AnimatorMGR::GetInstance()->Register(this);
    if (mOwner != nullptr && !mOwner->HasTag("Fader"))
        mOwner->mTags.push_back("Fader");
    SetAlpha(0.0f);
    // LoadLevel names the level before reading it, so this is the level the
    // fader belongs to: the respawn reloads it.
    mLevel = Editor::GetInstance()->mCurrentFile;
}

void Fader::Update()
{
    RestartOnKey();
    if (mOwner != nullptr)
        FollowCamera(*mOwner);

    GameManager& game = *GameManager::GetInstance();
    if (mRunning)
    {
        mTimer += static_cast<float>(FrameRateController::GetInstance()->mDeltaTime);
        // Cleared first and set again below only in the fade in, so the flag drops on the first
        // running frame of another phase.
        game.mFadeInRunning = false;
        float u = 0.0f;
        const FadePhase phase = ApplyPhase(mTimer, u);
        ShowForward(phase, u);
        if (phase == FadePhase::FadeIn)
            game.mFadeInRunning = true;
        if (mTimer >= mFadeOutEnd)
        {
            mTimer = 0.0f;
            mRunning = false;
        }
    }
    // Written on every update, running or not, so the request ends by itself once the fade out
    // clears mCovered.
    game.mRespawnRequested = mCovered;
}

void Fader::ToJson(nlohmann::json& out) const
{
    WriteTimes(out);
    out["lvl"] = mLevel;
}

void Fader::FromJson(const nlohmann::json& in)
{
    // The "lvl" that ToJson writes is not read here; mLevel comes from Initialize.
    ReadTimes(in, false);
}

void Fader::Inspect()
{
    ImGui::Separator();
    ImGui::TextUnformatted("Fader");
    if (InspectRemoveAndTimes())
        return;
    ImGui::Separator();
}

void Fader::Restart()
{
    if (!GameManager::GetInstance()->mFadesArmed)
        return;
    mRunning = true;
    mTimer = 0.0f;
}

// Tests the latest phase first, so each test needs only a lower bound. With times 1, 2, 4 and 5, t
// = 4.25 gives FadeOut with u = 0.25, which ShowForward turns into alpha 0.75. Covered and Before
// leave u untouched.
FadePhase Fader::ApplyPhase(float t, float& u)
{
    if (t >= mFadeOutBegin)
    {
        u = PhaseFraction(t - mFadeOutBegin, mFadeOutEnd - mFadeOutBegin);
        mCovered = false;
        return FadePhase::FadeOut;
    }
    if (t >= mFadeInEnd)
    {
        mCovered = true;
        return FadePhase::Covered;
    }
    if (t >= mFadeBegin)
    {
        u = PhaseFraction(t - mFadeBegin, mFadeInEnd - mFadeBegin);
        return FadePhase::FadeIn;
    }
    return FadePhase::Before;
}

void Fader::ShowForward(FadePhase phase, float u)
{
    if (phase == FadePhase::FadeIn)
        SetAlpha(u);
    else if (phase == FadePhase::FadeOut)
        SetAlpha(1.0f - u);
}

// Mirrors ShowForward: the alpha falls from 1 in FadeIn and rises from 0 in FadeOut. The other
// phases keep the last alpha.
void Fader::ShowBackward(FadePhase phase, float u)
{
    if (phase == FadePhase::FadeIn)
        SetAlpha(1.0f - u);
    else if (phase == FadePhase::FadeOut)
        SetAlpha(u);
}

void Fader::SetAlpha(float alpha)
{
    if (mRenderable != nullptr)
        mRenderable->mAlpha = alpha;
}

void Fader::RestartOnKey()
{
    if (InputManager::GetInstance()->KeyTriggered(kScancodeG))
        Restart();
}

void Fader::ReadTimes(const nlohmann::json& in, bool required)
{
    ReadTime(in, "Fade begin", mFadeBegin, required);
    ReadTime(in, "FadeInEnd", mFadeInEnd, required);
    ReadTime(in, "FadeOutBegin", mFadeOutBegin, required);
    ReadTime(in, "FadeOutEnd", mFadeOutEnd, required);
}

void Fader::WriteTimes(nlohmann::json& out) const
{
    out["Fade begin"] = mFadeBegin;
    out["FadeInEnd"] = mFadeInEnd;
    out["FadeOutBegin"] = mFadeOutBegin;
    out["FadeOutEnd"] = mFadeOutEnd;
}

bool Fader::InspectRemoveAndTimes()
{
    if (ImGui::Button("Remove Fader"))
    {
        RemoveUnrecorded();
        // True tells the caller to draw nothing more for this component.
        return true;
    }
    ImGui::InputFloat("Fade begin", &mFadeBegin, 0.0f, 0.0f, "%.3f");
    ImGui::InputFloat("FadeInEnd", &mFadeInEnd, 0.0f, 0.0f, "%.3f");
    ImGui::InputFloat("FadeOutBegin", &mFadeOutBegin, 0.0f, 0.0f, "%.3f");
    ImGui::InputFloat("FadeOutEnd", &mFadeOutEnd, 0.0f, 0.0f, "%.3f");
    return false;
}
