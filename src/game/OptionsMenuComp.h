#pragma once
#include "game/Animator.h"

#include <vector>

class ProBut;
class ZGameObject;

// The options menu: a vertical list of the owner's children whose options may
// open sub-menus of their own. While a sub-menu is open (mActiveControl) the
// menu itself takes no input. Base of the two confirmation dialogs. Driven by
// the main loop like MenuComp.
class OptionsMenuComp : public Animator
{
public:
    ZENTRIK_TYPE(OptionsMenuComp, Animator)

    // As MenuComp's: joins the ticked list, tags the owner "MenuComp".
    void Initialize() override;
    // The editor panel: "OptionsMenuComp" and its remove button, which records the removal for
    // undo.
    void Inspect() override;

    // mItems := the owner's children; a selection or open sub-menu whose item
    // is gone is forgotten.
    virtual void CollectItems();
    virtual void UpdateMenu();

    // The cursor of a vertical or a horizontal list; nothing is selected when
    // the list is empty.
    void NavigateVertical();
    void NavigateHorizontal();

    ProBut* mActiveControl = nullptr;     // the option whose sub-menu is open
    std::vector<ZGameObject*> mItems;     // rebuilt every pass; not owned
    ZGameObject* mSelectedItem = nullptr; // the item under the cursor
    float mCursor = 0.5f;

protected:
    // The owner's skeleton and sprite and every item (sliders with their
    // knob and bar, the items' children drawn above them) shown while `shown`.
    void ShowOwnerAndItems(bool shown);
    // Activates the selected item; a confirm that opened or closed a menu is
    // used up, so that the menu now beneath does not take it again.
    void ActivateSelected();
    // The back input (B at the previous poll, or Backspace down and held)
    // with no sub-menu open: clicks and clears `shownFlag`.
    void HandleBack(bool& shownFlag);
    // A confirmation dialog's pass: a horizontal list shown while `shownFlag`
    // is set, its highlight marked by `marker`, closed by the back input.
    void UpdateDialog(bool& shownFlag, const char* marker, const char* archetype);

private:
    void Navigate(bool vertical);
};
