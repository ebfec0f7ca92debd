/*
 * Runs the pause menu and supplies the cursor, input and highlight helpers for menus in general.
 * UpdateAllMenus visits the objects that RegisterMenu tagged; for each it refreshes the item list
 * and then lets the menu show itself, move its cursor and act on a confirm. What is open lives in
 * global flags, which the menus read afresh on each pass. The cursor is a fractional number whose
 * whole part is the index of the selected item.
 */
#include "game/MenuComp.h"

#include "audio/OneShotSounds.h"
#include "core/FrameRateController.h"
#include "core/GlobalFlags.h"
#include "core/InputCodes.h"
#include "core/InputManager.h"
#include "core/TransformComp.h"
#include "core/WorldQueries.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "game/AnimatorMGR.h"
#include "game/OptComp.h"
#include "game/OptionsMenuComp.h"
#include "game/ProBut.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsManager.h"
#include "graphics/Renderable.h"
#include "graphics/SpineSkeletonComp.h"

#include <cmath>
#include <imgui.h>

namespace
{
constexpr float kItemsPerSecond = 5.0f;
constexpr float kStickThreshold = 0.2f;
// Leaving the first item backwards lands just inside the last one.
constexpr float kWrapInset = 0.08f;
constexpr const char* kMenuTag = "MenuComp";

bool PadButton(const InputManager& input, int button)
{
    const auto index = static_cast<std::size_t>(button);
    // Without a controller neither array is consulted.
    return input.mController != nullptr && (input.mButtons[index] || input.mPrevButtons[index]);
}

void PlaceHighlight(ZGameObject* highlight, const ZGameObject& item)
{
    if (highlight == nullptr || highlight->mTransform == nullptr || item.mTransform == nullptr)
        return;
    Transform& local = highlight->mTransform->mLocal;
    // The item's world values go into the highlight's local ones, which agree as long as the
    // highlight has no transformed parent. Depth is the exception: it is one below the item's
    // local zOrder, so 5 gives 4.
    const Transform& world = item.mTransform->mWorld;
    local.positionX = world.positionX;
    local.positionY = world.positionY;
    local.scaleX = world.scaleX;
    local.scaleY = world.scaleY;
    local.rotation = world.rotation;
    local.zOrder = item.mTransform->mLocal.zOrder - 1.0f;
}

// The menu object sits where its space's camera looks; without a camera it
// stays where it is.
void FollowSpaceCamera(ZGameObject& menu)
{
    if (menu.mTransform == nullptr || menu.mSpace == nullptr)
        return;
    const Camera* camera = FindSpaceCamera(menu.mSpace);
    if (camera == nullptr || camera->mOwner == nullptr || camera->mOwner->mTransform == nullptr)
        return;
    const Transform& at = camera->mOwner->mTransform->mLocal;
    // Both blocks are written, so a reader of the world position does not have to wait for it to
    // be worked out from the local one.
    for (Transform* block : {&menu.mTransform->mLocal, &menu.mTransform->mWorld})
    {
        block->positionX = at.positionX;
        block->positionY = at.positionY;
    }
}

void UpdateMenuObject(ZGameObject& object)
{
    if (Renderable* sprite = object.GetComponent<Renderable>())
    {
        sprite->SetActive(gPauseMenuShown);
        // Only an object with a sprite is moved to the camera.
        FollowSpaceCamera(object);
    }
    if (auto* menu = static_cast<MenuComp*>(object.FindComponent("MenuComp")))
    {
        // Must come before UpdateMenu, which walks the item list: this rebuilds the list from the
        // present children and drops a selection that is gone.
        menu->CollectItems();
        menu->UpdateMenu();
    }
    if (auto* options = object.GetComponent<OptionsMenuComp>())
    {
        options->CollectItems();
        options->UpdateMenu();
        if (options->mActiveControl != nullptr)
            options->mActiveControl->UpdateActive();
    }
}
} // namespace

// --- shared helpers ---------------------------------------------------------

void RegisterMenu(Animator& menu)
{
    AnimatorMGR::GetInstance()->Register(&menu);
    // This tag is what UpdateAllMenus searches for; without it a registered menu would be left out
    // of that pass. An object with several menus gets it once and so is visited once.
    if (menu.mOwner != nullptr && !menu.mOwner->HasTag(kMenuTag))
        menu.mOwner->mTags.push_back(kMenuTag);
}

float WrapCursor(float cursor, std::size_t count)
{
    if (count == 0)
        return cursor;
    const auto n = static_cast<float>(count);
    if (cursor >= n)
        return 0.0f;
    if (cursor < 0.0f)
        return n - kWrapInset;
    return cursor;
}

float MoveCursor(float cursor, std::size_t count, bool forward, bool backward, float dt)
{
    if (count == 0)
        return cursor;
    // Forward and backward together cancel out. At five items per second, crossing one item takes
    // 0.2 seconds.
    if (forward)
        cursor += kItemsPerSecond * dt;
    if (backward)
        cursor -= kItemsPerSecond * dt;
    return WrapCursor(cursor, count);
}

ZGameObject* ItemAtCursor(const std::vector<ZGameObject*>& items, float cursor)
{
    // Also false for NaN.
    if (!(cursor >= 0.0f && cursor < static_cast<float>(items.size())))
        return nullptr;
    // A cursor of 2.7 selects item 2; the fraction is only progress towards the next item.
    return items[static_cast<std::size_t>(std::trunc(cursor))];
}

// Compares addresses and does not dereference the object, so a pointer to something already
// deleted may be passed in.
ZGameObject* StillListed(const std::vector<ZGameObject*>& items, ZGameObject* object)
{
    for (ZGameObject* item : items)
        if (item == object)
            return object;
    return nullptr;
}

bool NavigatesForward(const InputManager& input, bool vertical)
{
    const float stick = input.AxisValue(vertical ? kAxisLeftY : kAxisLeftX);
    const int key = vertical ? kScancodeDown : kScancodeRight;
    return stick > kStickThreshold || input.mKeyDown[static_cast<std::size_t>(key)] ||
           PadButton(input, vertical ? kPadDpadDown : kPadDpadRight);
}

bool NavigatesBackward(const InputManager& input, bool vertical)
{
    const float stick = input.AxisValue(vertical ? kAxisLeftY : kAxisLeftX);
    const int key = vertical ? kScancodeUp : kScancodeLeft;
    return stick < -kStickThreshold || input.mKeyDown[static_cast<std::size_t>(key)] ||
           PadButton(input, vertical ? kPadDpadUp : kPadDpadLeft);
}

OptComp* FindItemScript(const ZGameObject& item)
{
    // An OptComp is preferred, with ProBut as the fallback; the result is null when the item has
    // neither.
    if (OptComp* script = item.GetComponent<OptComp>())
        return script;
    return item.GetComponent<ProBut>();
}

ZGameObject* FindOrSpawnHighlight(const char* markerType, const char* archetype,
                                  const ZGameObject& menuOwner)
{
    // A marker found here is reused, so the archetype is loaded only when there is none. The
    // archetype has to carry the component named by markerType, or the next call would spawn
    // another.
    if (ZGameObject* found = FindWithComponent(markerType))
        return found;
    ZGameObject* spawned = gObjectManager.LoadArchetype(archetype, menuOwner.mSpace);
    if (spawned != nullptr && spawned->mTransform != nullptr)
    {
        spawned->mTransform->mWorld.scaleX = 0.0f;
        spawned->mTransform->mWorld.scaleY = 0.0f;
    }
    return spawned;
}

void ShowHighlight(ZGameObject* highlight, bool visible)
{
    if (highlight == nullptr)
        return;
    if (Renderable* sprite = highlight->GetComponent<Renderable>())
        sprite->mVisible = visible;
}

MenuFlags CurrentMenuFlags()
{
    // The values are matched by position, so their order must follow the fields of MenuFlags.
    return {gPauseMenuShown, gOptionsMenuShown, gQuitDialogShown, gReturnDialogShown,
            gHowToPlayShown};
}

void UseUpConfirm(InputManager& input)
{
    const auto ret = static_cast<std::size_t>(kScancodeReturn);
    const auto a = static_cast<std::size_t>(kPadButtonA);
    // Only a Return that is down is marked held: a held flag without a press
    // would hide the next press.
    if (input.mKeyDown[ret])
        input.mKeyHeld[ret] = true;
    input.mKeyDown[ret] = false;
    input.mButtons[a] = false;
    input.mPrevButtons[a] = true;
}

void UpdateAllMenus()
{
    // Items may spawn objects (faders, highlights) but nothing is freed
    // before the frame's flush, so the list stays valid.
    for (ZGameObject* object : FindAllWithTag(kMenuTag))
        UpdateMenuObject(*object);
}

// --- MenuComp ---------------------------------------------------------------

void MenuComp::Initialize()
{
    RegisterMenu(*this);
}

void MenuComp::Inspect()
{
    ImGui::Separator();
    ImGui::TextUnformatted("MenuComp");
    if (ImGui::Button("Remove MenuComp"))
    {
        RemoveRecorded();
        return;
    }
    ImGui::Separator();
}

void MenuComp::CollectItems()
{
    mItems.clear();
    // A fresh copy at each pass, so added, removed or reordered children count at once.
    if (mOwner != nullptr)
        mItems = mOwner->mChildren;
    // The editor can delete the item under the cursor between passes.
    mSelectedItem = StillListed(mItems, mSelectedItem);
}

void MenuComp::Navigate()
{
    if (mItems.empty())
    {
        mSelectedItem = nullptr;
        return;
    }
    const InputManager& input = *InputManager::GetInstance();
    const auto dt = static_cast<float>(FrameRateController::GetInstance()->mDeltaTime);
    // Also repairs a cursor left too high by a shrunken list: at 3.4 with three items left and no
    // input, it wraps to 0.
    mCursor = MoveCursor(mCursor, mItems.size(), NavigatesForward(input, true),
                         NavigatesBackward(input, true), dt);
    mSelectedItem = ItemAtCursor(mItems, mCursor);
}

void MenuComp::UpdateMenu()
{
    // While the picture or a dialog is open everything below stays frozen, visibility included.
    // The options menu is tested further down instead, so the items and highlight keep following
    // the pause flag while it is open.
    if (mOwner == nullptr || gHowToPlayShown || gQuitDialogShown || gReturnDialogShown)
        return;
    if (auto* skeleton = mOwner->GetComponent<SpineSkeletonComp>())
        skeleton->mPaused = gPauseMenuShown;
    for (ZGameObject* item : mItems)
        if (Renderable* sprite = item->GetComponent<Renderable>())
            sprite->mVisible = gPauseMenuShown;

    ZGameObject* highlight = FindOrSpawnHighlight("Purple", "Purple.json", *mOwner);
    ShowHighlight(highlight, gPauseMenuShown);
    mSelectedItem = StillListed(mItems, mSelectedItem);
    // Navigate runs later, so the highlight is placed on the item selected in the previous pass.
    if (mSelectedItem != nullptr)
        PlaceHighlight(highlight, *mSelectedItem);

    // Comes after the visibility changes, so that a closed menu has hidden its items and highlight
    // before returning.
    if (!gPauseMenuShown || gOptionsMenuShown)
        return;
    // Runs before the confirm test, so a press acts on the item under the cursor after this pass's
    // movement.
    Navigate();

    InputManager& input = *InputManager::GetInstance();
    if (!input.mButtons[kPadButtonA] && !input.KeyTriggered(kScancodeReturn))
        return;
    PlayMenuClick(mOwner);
    // The press is used up before Activate, so that a menu updated later in the same pass does not
    // take it as its own confirm.
    input.mKeyDown[kScancodeReturn] = false;
    input.mKeyReleased[kScancodeReturn] = true;
    input.mButtons[kPadButtonA] = false;
    input.mPrevButtons[kPadButtonA] = true;
    // A confirm on an item without a script still clicks and is still used up.
    if (mSelectedItem != nullptr)
        if (OptComp* script = FindItemScript(*mSelectedItem))
            script->Activate();
}
