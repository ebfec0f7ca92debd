/*
 * Runs one option's sub-menu. Update remembers the options menu above the owner, Activate
 * registers this option there as the active control, and from then on UpdateActive moves the
 * cursor, places the highlight and handles confirm and back. The menu pointer is checked again
 * before each use. Both ends of the exchange rewrite the shared InputManager state, so that one
 * press is not acted on by two menus in turn.
 */
#include "game/ProBut.h"

#include "audio/OneShotSounds.h"
#include "core/FrameRateController.h"
#include "core/InputCodes.h"
#include "core/InputManager.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "game/MenuComp.h"
#include "game/OptionsMenuComp.h"

#include <SDL.h>

#include <cstddef>
#include <nlohmann/json.hpp>

namespace
{
// Stick readings from -0.2 to 0.2 inclusive count as centred.
constexpr float kStickThreshold = 0.2f;

// A key held down: its repeat was seen or its press reported, or it is
// reported now.
bool KeyHeldOrTriggered(InputManager& input, int scancode)
{
    return input.mKeyHeld[static_cast<std::size_t>(scancode)] || input.KeyTriggered(scancode);
}

// Counts a button down in either the current or the previous state; without a controller nothing
// is held.
bool PadHeld(const InputManager& input, int button)
{
    const auto index = static_cast<std::size_t>(button);
    return input.mController != nullptr && (input.mButtons[index] || input.mPrevButtons[index]);
}

// Scales the raw 16-bit axis to -1 up to just under 1: 16384 gives 0.5.
float Stick(const InputManager& input, int axis)
{
    if (input.mController == nullptr)
        return 0.0f;
    return static_cast<float>(input.mAxes[static_cast<std::size_t>(axis)]) / 32768.0f;
}

// The entry under a wrapped cursor, always inside this pass's list.
ZGameObject* EntryAt(const std::vector<ZGameObject*>& entries, float cursor)
{
    if (entries.empty())
        return nullptr;
    // A cursor below 1, or a NaN, fails the comparison and keeps index 0, so neither reaches the
    // cast to an unsigned type. 2.92 gives index 2.
    std::size_t index = 0;
    if (cursor >= 1.0f)
        index = static_cast<std::size_t>(cursor);
    return entries[index < entries.size() ? index : entries.size() - 1];
}

// Over the entry, as the other highlights sit over their items: at its world
// position, just behind it.
void PlaceHighlight(ZGameObject& highlight, const ZGameObject& entry)
{
    if (highlight.mTransform == nullptr || entry.mTransform == nullptr)
        return;
    const Transform& world = entry.mTransform->mWorld;
    Transform& local = highlight.mTransform->mLocal;
    local.positionX = world.positionX;
    local.positionY = world.positionY;
    local.scaleX = world.scaleX;
    local.scaleY = world.scaleY;
    local.rotation = world.rotation;
    local.zOrder = entry.mTransform->mLocal.zOrder - 1.0f;
}
} // namespace

OptionsMenuComp* ProBut::OwnerMenu() const
{
    if (mOwner == nullptr || mOwner->mParent == nullptr)
        return nullptr;
    return mOwner->mParent->GetComponent<OptionsMenuComp>();
}

// Only compares the remembered pointer and never follows it, so a menu that has since been removed
// does no harm here.
OptionsMenuComp* ProBut::CurrentMenu() const
{
    OptionsMenuComp* menu = OwnerMenu();
    return menu == mMenu ? menu : nullptr;
}

void ProBut::CloseSubMenu() const
{
    if (OptionsMenuComp* menu = CurrentMenu())
        menu->mActiveControl = nullptr;
}

void ProBut::Update()
{
    // A failed lookup keeps the old pointer; CurrentMenu then gives null, because the lookup it
    // repeats fails too.
    if (OptionsMenuComp* menu = OwnerMenu())
        mMenu = menu;
}

void ProBut::ToJson(nlohmann::json& out) const
{
    out["axisy"] = mAxisY;
}

void ProBut::FromJson(const nlohmann::json& in)
{
    // get<bool> accepts only a boolean ("type must be boolean, but is ...").
    mAxisY = in.at("axisy").get<bool>();
}

void ProBut::Activate()
{
    // Before the first game step has found the menu there is nobody to tell.
    OptionsMenuComp* menu = CurrentMenu();
    if (menu == nullptr)
        return;
    menu->mActiveControl = this;
    InputManager& input = *InputManager::GetInstance();
    // Rewrites A and Return as already released. UpdateActive confirms on Return's down state, so
    // leaving it set could confirm an entry with the very press that opened the sub-menu.
    input.mButtons[kPadButtonA] = false;
    input.mPrevButtons[kPadButtonA] = true;
    input.mKeyDown[kScancodeReturn] = false;
    input.mKeyReleased[kScancodeReturn] = true;
    PlayMenuClick(mOwner);
}

void ProBut::CollectOptions()
{
    mOptions.clear();
    if (mOwner != nullptr)
        mOptions = mOwner->mChildren;
}

void ProBut::UpdateActive()
{
    CollectOptions();
    if (mOptions.empty())
    {
        // The list is rebuilt on every pass, so a selection kept from an earlier one could point
        // at an object that is gone.
        mSelectedOption = nullptr;
        return;
    }
    InputManager& input = *InputManager::GetInstance();
    // Scaling by the frame time makes the speed independent of the frame rate: a held direction
    // crosses one entry in 0.2 seconds.
    const float step =
        kEntriesPerSecond * static_cast<float>(FrameRateController::GetInstance()->mDeltaTime);
    const float stick = Stick(input, mAxisY ? kAxisLeftY : kAxisLeftX);
    const bool forward = mAxisY ? KeyHeldOrTriggered(input, SDL_SCANCODE_DOWN) ||
                                      PadHeld(input, SDL_CONTROLLER_BUTTON_DPAD_DOWN)
                                : KeyHeldOrTriggered(input, SDL_SCANCODE_RIGHT) ||
                                      PadHeld(input, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    const bool backward = mAxisY ? KeyHeldOrTriggered(input, SDL_SCANCODE_UP) ||
                                       PadHeld(input, SDL_CONTROLLER_BUTTON_DPAD_UP)
                                 : KeyHeldOrTriggered(input, SDL_SCANCODE_LEFT) ||
                                       PadHeld(input, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    // Stick, key and pad together still add a single step, and opposite directions held at once
    // cancel out.
    if (stick > kStickThreshold || forward)
        mCursor += step;
    if (stick < -kStickThreshold || backward)
        mCursor -= step;
    // Wraps at both ends. With three entries, 3.0 returns to 0 and -0.01 becomes 2.92, which still
    // lies on the last entry.
    const auto count = static_cast<float>(mOptions.size());
    if (mCursor >= count)
        mCursor = 0.0f;
    else if (mCursor < 0.0f)
        mCursor = count - 0.08f;
    mSelectedOption = EntryAt(mOptions, mCursor);

    ZGameObject* highlight = FindOrSpawnHighlight("Purple3", "Purple3.json", *mOwner);
    ShowHighlight(highlight, true);
    if (highlight != nullptr)
        PlaceHighlight(*highlight, *mSelectedOption);

    if (input.ButtonTriggered(kPadButtonA) || input.mKeyDown[kScancodeReturn])
    {
        // Saved before the next line clears it, as the check after the activation needs to know
        // whether Return was the confirm.
        const bool returnDown = input.mKeyDown[kScancodeReturn];
        input.mKeyDown[kScancodeReturn] = false;
        input.mKeyReleased[kScancodeReturn] = true;
        // Taken before the entry runs, so that comparing afterwards shows whether it changed a
        // menu flag.
        const MenuFlags before = CurrentMenuFlags();
        if (OptComp* entry = mSelectedOption->GetComponent<OptComp>())
            entry->Activate();
        // An entry that opened or closed a menu used the press up: the menu
        // now on top must not take it again.
        if (CurrentMenuFlags() != before)
        {
            if (returnDown)
                input.mKeyHeld[kScancodeReturn] = true;
            UseUpConfirm(input);
        }
        PlayMenuClick(mOwner);
    }

    if (input.ButtonTriggered(SDL_CONTROLLER_BUTTON_B) || input.mKeyDown[SDL_SCANCODE_BACKSPACE])
    {
        PlayMenuClick(mOwner);
        // The sub-menu closes first and Backspace and B are then marked as released; otherwise the
        // options menu, with no sub-menu open any more, could take the same press as its own back
        // input.
        CloseSubMenu();
        ShowHighlight(highlight, false);
        input.mKeyDown[SDL_SCANCODE_BACKSPACE] = false;
        input.mKeyReleased[SDL_SCANCODE_BACKSPACE] = true;
        input.mButtons[SDL_CONTROLLER_BUTTON_B] = false;
        input.mPrevButtons[SDL_CONTROLLER_BUTTON_B] = true;
    }
}
