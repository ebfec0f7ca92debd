/*
 * Runs a menu whose items are its owner's children, either as the vertical options list or as a
 * horizontal dialog. CollectItems refreshes the list and drops the selection and open control once
 * they are no longer in it. UpdateMenu and UpdateDialog show or hide the items, place the
 * highlight, move the cursor and then handle confirm and Back. Visibility follows flags kept
 * outside the class, so closing a menu only clears its flag and the next update does the hiding.
 * While mActiveControl is set, both updates return early.
 */
#include "game/OptionsMenuComp.h"

#include "audio/OneShotSounds.h"
#include "core/FrameRateController.h"
#include "core/GlobalFlags.h"
#include "core/InputCodes.h"
#include "core/InputManager.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "game/MenuComp.h"
#include "game/OptComp.h"
#include "game/ProBut.h"
#include "game/SoundSlider.h"
#include "graphics/Renderable.h"
#include "graphics/SpineSkeletonComp.h"

#include <imgui.h>

namespace
{
// Children of a slider are drawn at this Z-order (the bar).
constexpr float kSliderPartZ = 15.0f;
// The options' and dialogs' highlights draw this far above.
constexpr float kHighlightAbove = 100.0f;

// The open sub-menu's option when it is still a component of a listed item.
ProBut* StillListedControl(const std::vector<ZGameObject*>& items, const ProBut* control)
{
    if (control == nullptr)
        return nullptr;
    // Only the address of `control` is compared and it is never dereferenced, so a pointer to a
    // deleted component can be passed in.
    for (const ZGameObject* item : items)
        for (const auto& component : item->mComponents)
            if (IsSameOrDerived(component->GetType(), GetTypeRecord<ProBut>()) &&
                static_cast<ProBut*>(component.get()) == control)
                return static_cast<ProBut*>(component.get());
    return nullptr;
}

void ShowExact(ZGameObject* object, bool shown)
{
    if (object == nullptr)
        return;
    if (auto* sprite = object->GetExactComponent<Renderable>())
        sprite->mVisible = shown;
}

void ShowSliderParts(const ZGameObject& item, bool shown)
{
    const auto* slider = item.GetComponent<SoundSlider>();
    if (slider == nullptr)
        return;
    ShowExact(slider->LiveKnob(), shown);
    for (ZGameObject* child : item.mChildren)
    {
        ShowExact(child, shown);
        if (child->mTransform != nullptr)
            child->mTransform->mLocal.zOrder = kSliderPartZ;
    }
}

void DrawChildrenAbove(const ZGameObject& item)
{
    if (item.mTransform == nullptr)
        return;
    // An item at Z-order 20 puts its children at 21, in the local and the world block alike.
    const float z = item.mTransform->mLocal.zOrder + 1.0f;
    for (ZGameObject* child : item.mChildren)
        if (child->mTransform != nullptr)
        {
            child->mTransform->mLocal.zOrder = z;
            child->mTransform->mWorld.zOrder = z;
        }
}

// At the item's world position with the given scale and Z-order.
void PlaceHighlight(ZGameObject* highlight, const ZGameObject& item, float scaleX, float scaleY,
                    float zOrder)
{
    if (highlight == nullptr || highlight->mTransform == nullptr)
        return;
    Transform& local = highlight->mTransform->mLocal;
    // The item's transform is not checked here; both callers test it before the call.
    const Transform& world = item.mTransform->mWorld;
    local.positionX = world.positionX;
    local.positionY = world.positionY;
    local.scaleX = scaleX;
    local.scaleY = scaleY;
    local.zOrder = zOrder;
}
} // namespace

void OptionsMenuComp::Initialize()
{
    RegisterMenu(*this);
}

void OptionsMenuComp::Inspect()
{
    ImGui::Separator();
    ImGui::TextUnformatted("OptionsMenuComp");
    if (ImGui::Button("Remove OptionsMenuComp"))
    {
        RemoveRecorded();
        return;
    }
    ImGui::Separator();
}

void OptionsMenuComp::CollectItems()
{
    mItems.clear();
    // Without an owner the list stays empty, which also clears the open control below.
    if (mOwner != nullptr)
        mItems = mOwner->mChildren;
    // The editor can delete items between passes.
    mSelectedItem = StillListed(mItems, mSelectedItem);
    mActiveControl = StillListedControl(mItems, mActiveControl);
}

void OptionsMenuComp::NavigateVertical()
{
    Navigate(true);
}

void OptionsMenuComp::NavigateHorizontal()
{
    Navigate(false);
}

void OptionsMenuComp::Navigate(bool vertical)
{
    if (mItems.empty())
    {
        mSelectedItem = nullptr;
        return;
    }
    // A cursor left from a longer list comes back into this one first.
    mCursor = WrapCursor(mCursor, mItems.size());
    // Selects the item at the old cursor first; the selection is read again once the cursor has
    // moved.
    mSelectedItem = ItemAtCursor(mItems, mCursor);
    const InputManager& input = *InputManager::GetInstance();
    const auto dt = static_cast<float>(FrameRateController::GetInstance()->mDeltaTime);
    mCursor = MoveCursor(mCursor, mItems.size(), NavigatesForward(input, vertical),
                         NavigatesBackward(input, vertical), dt);
    mSelectedItem = ItemAtCursor(mItems, mCursor);
}

// Needs an owner: it is used unchecked, and both updates return early without one.
void OptionsMenuComp::ShowOwnerAndItems(bool shown)
{
    if (auto* skeleton = mOwner->GetComponent<SpineSkeletonComp>())
        skeleton->mPaused = shown;
    if (auto* sprite = mOwner->GetComponent<Renderable>())
        sprite->mVisible = shown;
    for (ZGameObject* item : mItems)
    {
        ShowSliderParts(*item, shown);
        // Runs after ShowSliderParts, so under an item with a transform the children end at the
        // item's Z-order plus one, slider children included.
        DrawChildrenAbove(*item);
        if (auto* sprite = item->GetComponent<Renderable>())
            sprite->mVisible = shown;
    }
}

void OptionsMenuComp::ActivateSelected()
{
    // The click sounds even when nothing is selected or the item has no script.
    PlayMenuClick(mOwner);
    if (mSelectedItem == nullptr)
        return;
    OptComp* script = FindItemScript(*mSelectedItem);
    if (script == nullptr)
        return;
    // The flags are compared around Activate to see whether the item opened or closed a menu. If
    // it did, the confirm is used up, so the same press does not also act on the menu that is
    // shown next. An item that changes no flag leaves the confirm in place.
    const MenuFlags before = CurrentMenuFlags();
    script->Activate();
    if (!(CurrentMenuFlags() == before))
        UseUpConfirm(*InputManager::GetInstance());
}

// Clears the caller's flag through the reference. The items are already drawn as shown in this
// pass, so they disappear at the next update.
void OptionsMenuComp::HandleBack(bool& shownFlag)
{
    if (mActiveControl != nullptr)
        return;
    InputManager& input = *InputManager::GetInstance();
    const bool backspace = input.mKeyDown[kScancodeBackspace] && input.mKeyHeld[kScancodeBackspace];
    if (!input.mPrevButtons[kPadButtonB] && !backspace)
        return;
    // Marks the key as released, so a menu updated later in the same pass does not take this press
    // as its own Back.
    input.mKeyDown[kScancodeBackspace] = false;
    input.mKeyReleased[kScancodeBackspace] = true;
    PlayMenuClick(mOwner);
    shownFlag = false;
}

void OptionsMenuComp::UpdateMenu()
{
    if (mOwner == nullptr || gHowToPlayShown)
        return;
    // Closing the options drops the open control first. Otherwise the check below would return and
    // the items would never be hidden.
    if (!gOptionsMenuShown)
        mActiveControl = nullptr;
    if (mActiveControl != nullptr)
        return;

    // Read once at the start: a confirm or Back further down changes the flag but not what this
    // pass shows.
    const bool shown = gOptionsMenuShown;
    ShowOwnerAndItems(shown);
    ZGameObject* highlight = FindOrSpawnHighlight("Purple2", "Purple2.json", *mOwner);
    ShowHighlight(highlight, shown);
    mSelectedItem = StillListed(mItems, mSelectedItem);
    if (mSelectedItem != nullptr && mSelectedItem->mTransform != nullptr)
    {
        // An item of 4 x 2 gets a highlight of 6 x 1.5. The selection is the one from before
        // NavigateVertical, so a cursor move shows one update later.
        const Transform& world = mSelectedItem->mTransform->mWorld;
        PlaceHighlight(highlight, *mSelectedItem, world.scaleX * 1.5f, world.scaleY * 0.75f,
                       mSelectedItem->mTransform->mLocal.zOrder + kHighlightAbove);
    }
    if (!shown)
        return;

    NavigateVertical();
    // Held, the confirm repeats on every pass.
    const InputManager& input = *InputManager::GetInstance();
    if (input.mButtons[kPadButtonA] || input.mKeyDown[kScancodeReturn])
        ActivateSelected();
    HandleBack(gOptionsMenuShown);
}

// The same steps as UpdateMenu for any dialog: the caller passes the flag that shows it and the
// name and archetype of its highlight. The cursor moves sideways, and the pad's A is read as a
// trigger rather than as a held button.
void OptionsMenuComp::UpdateDialog(bool& shownFlag, const char* marker, const char* archetype)
{
    if (mOwner == nullptr || mActiveControl != nullptr)
        return;
    const bool shown = shownFlag;
    ShowOwnerAndItems(shown);
    ZGameObject* highlight = FindOrSpawnHighlight(marker, archetype, *mOwner);
    ShowHighlight(highlight, shown);
    mSelectedItem = StillListed(mItems, mSelectedItem);
    if (mSelectedItem != nullptr && mSelectedItem->mTransform != nullptr &&
        mOwner->mTransform != nullptr)
    {
        // An item of 4 x 2 gets a highlight of 5 x 1 here. Its Z-order is based on the owner's,
        // not the item's, which is why the owner's transform is checked too.
        const Transform& world = mSelectedItem->mTransform->mWorld;
        PlaceHighlight(highlight, *mSelectedItem, world.scaleX + 1.0f, world.scaleY * 0.5f,
                       mOwner->mTransform->mLocal.zOrder + kHighlightAbove);
    }
    if (!shown)
        return;

    NavigateHorizontal();
    InputManager& input = *InputManager::GetInstance();
    if (input.ButtonTriggered(kPadButtonA) || input.mKeyDown[kScancodeReturn])
        ActivateSelected();
    HandleBack(shownFlag);
}
