/*
 * Ties a bar and a spawned knob to one of two global volumes. Update copies the global into mValue
 * and places the knob from it; UpdateActive changes mValue, clamps it and writes it back, so a
 * change not written through Level() is lost at the next Update. Both go through LiveKnob first,
 * since the stored pointer may outlive its object.
 */
#include "game/SoundSlider.h"

#include "audio/AudioCmpManager.h"
#include "audio/OneShotSounds.h"
#include "core/FrameRateController.h"
#include "core/GlobalFlags.h"
#include "core/InputCodes.h"
#include "core/InputManager.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "graphics/Renderable.h"

#include <SDL.h>

#include <cmath>
#include <cstddef>
#include <nlohmann/json.hpp>

namespace
{
constexpr float kStickThreshold = 0.2f;

// Compares addresses only: `target` may be gone.
bool InTree(const ZGameObject& root, const ZGameObject* target)
{
    for (const ZGameObject* child : root.mChildren)
        if (child == target || InTree(*child, target))
            return true;
    return false;
}

void ShowSprite(const ZGameObject& object, bool visible)
{
    if (Renderable* sprite = object.GetExactComponent<Renderable>())
        sprite->mVisible = visible;
}

bool PadHeld(const InputManager& input, int button)
{
    // The previous-step flag counts as well, so the button still reads as held when only that one
    // is set.
    const auto index = static_cast<std::size_t>(button);
    return input.mController != nullptr && (input.mButtons[index] || input.mPrevButtons[index]);
}
} // namespace

float& SoundSlider::Level() const
{
    // A reference, so the same choice serves both the read in Update and the write in
    // UpdateActive.
    return mMusic ? gMusicVolume : gEffectsVolume;
}

ZGameObject* SoundSlider::LiveKnob() const
{
    // The tree search has to come before mAlive is read: mKnob is dereferenced only once its
    // address was found in the space.
    if (mKnob == nullptr || mOwner == nullptr || mOwner->mSpace == nullptr ||
        !InTree(*mOwner->mSpace, mKnob))
        return nullptr;
    return mKnob->mAlive ? mKnob : nullptr;
}

void SoundSlider::ShowChildren() const
{
    if (mOwner == nullptr)
        return;
    for (ZGameObject* child : mOwner->mChildren)
    {
        ShowSprite(*child, gOptionsMenuShown);
        if (child->mTransform != nullptr)
            child->mTransform->mLocal.zOrder = kShownZ;
    }
}

void SoundSlider::PlaceKnob(ZGameObject& knob) const
{
    if (mOwner == nullptr || mOwner->mChildren.empty() || knob.mTransform == nullptr)
        return;
    const ZGameObject& bar = *mOwner->mChildren.front();
    if (bar.mTransform == nullptr)
        return;
    const Transform& world = bar.mTransform->mWorld;
    Transform& local = knob.mTransform->mLocal;
    // The bar's scaleX is its full width: at x 10 and width 40, a level of 75 gives 10 + 25 * 40 /
    // 100 = 20, and 100 gives 30, the right end.
    local.positionX = world.positionX + (mValue - 50.0f) * world.scaleX / 100.0f;
    local.positionY = world.positionY;
    local.zOrder = kShownZ; // above the bar, among the options
    local.scaleX = world.scaleX / 20.0f;
    local.scaleY = world.scaleY * 2.0f;
}

void SoundSlider::Update()
{
    ProBut::Update();
    mValue = Level();
    ZGameObject* knob = LiveKnob();
    // Spawned before the steps below, so a new knob gets its visibility and place in the same
    // update.
    if (knob == nullptr && mOwner != nullptr)
        knob = mKnob = gObjectManager.LoadArchetype("Slicer.json", mOwner->mSpace);
    if (knob != nullptr)
        ShowSprite(*knob, gOptionsMenuShown);
    ShowChildren();
    if (knob != nullptr)
        PlaceKnob(*knob);
}

void SoundSlider::UpdateActive()
{
    ShowChildren();
    InputManager& input = *InputManager::GetInstance();
    // At 20 units a second, a frame of 0.05 s moves the level by 1.
    const float step =
        kUnitsPerSecond * static_cast<float>(FrameRateController::GetInstance()->mDeltaTime);
    const float stick = input.mController != nullptr
                            ? static_cast<float>(input.mAxes[kAxisLeftX]) / 32768.0f
                            : 0.0f;
    // Stick, key and pad are alternatives and do not add up; right and left held together cancel
    // out.
    if (stick > kStickThreshold || input.mKeyDown[SDL_SCANCODE_RIGHT] ||
        PadHeld(input, SDL_CONTROLLER_BUTTON_DPAD_RIGHT))
        mValue += step;
    if (stick < -kStickThreshold || input.mKeyDown[SDL_SCANCODE_LEFT] ||
        PadHeld(input, SDL_CONTROLLER_BUTTON_DPAD_LEFT))
        mValue -= step;
    // fmax first: a NaN level becomes the minimum, never a NaN volume.
    mValue = std::fmin(std::fmax(mValue, kMinValue), kMaxValue);
    Level() = mValue;
    if (ZGameObject* knob = LiveKnob())
        PlaceKnob(*knob);

    if (input.ButtonTriggered(SDL_CONTROLLER_BUTTON_B) || input.mKeyDown[SDL_SCANCODE_BACKSPACE])
    {
        CloseSubMenu();
        PlayMenuClick(mOwner);
        // Rewrites B as up now and down before, the opposite of a fresh press, so the press that
        // closed the sub-menu is used up.
        input.mButtons[SDL_CONTROLLER_BUTTON_B] = false;
        input.mPrevButtons[SDL_CONTROLLER_BUTTON_B] = true;
    }
}

void SoundSlider::ToJson(nlohmann::json& out) const
{
    out["Music"] = mMusic;
}

void SoundSlider::FromJson(const nlohmann::json& in)
{
    const auto found = in.find("Music");
    const nlohmann::json missing;
    // get<bool> accepts only a boolean ("type must be boolean, but is ...").
    mMusic = (found != in.end() ? *found : missing).get<bool>();
}
