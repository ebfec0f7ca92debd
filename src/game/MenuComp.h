#pragma once
#include "game/Animator.h"

#include <cstddef>
#include <vector>

class InputManager;
class OptComp;
class ZGameObject;

// The main menu and the pause menu: a vertical list of the owner's children
// with a highlight behind the selected one. The main loop drives it on every
// play-mode pass (UpdateAllMenus); its own Update has nothing to step.
class MenuComp : public Animator
{
public:
    ZENTRIK_TYPE(MenuComp, Animator)

    // Joins the ticked list and tags the owner "MenuComp" (the loop finds
    // menus by the tag); no state machine.
    void Initialize() override;
    // The editor panel: "MenuComp" and its remove button, which records the removal for undo.
    void Inspect() override;

    // mItems := the owner's children, in child order.
    virtual void CollectItems();
    // Visibility, highlight, cursor and confirm for this pass.
    virtual void UpdateMenu();

    // Moves the cursor by the held direction; nothing is selected when the
    // list is empty.
    void Navigate();

    std::vector<ZGameObject*> mItems;     // rebuilt every pass; not owned
    ZGameObject* mSelectedItem = nullptr; // the item under the cursor
    float mCursor = 0.5f;                 // the selected item is its integer part
};

// --- shared by the menus and the dialogs ----------------------------------

// The menus' Initialize: joins the ticked list, tags the owner "MenuComp".
void RegisterMenu(Animator& menu);

// Steps 5 items a second forward and/or backward, then wraps: at or past
// `count` to 0, below 0 to count - 0.08. An empty list leaves the cursor.
float MoveCursor(float cursor, std::size_t count, bool forward, bool backward, float dt);
// A cursor left from a longer list (or any cursor outside 0..count) wrapped
// back into this list, as MoveCursor wraps.
float WrapCursor(float cursor, std::size_t count);
// The item under the cursor; null for an empty list or a cursor outside it.
ZGameObject* ItemAtCursor(const std::vector<ZGameObject*>& items, float cursor);
// `object` when it is one of `items`, else null: a pointer kept from an
// earlier pass is only used while it is still listed.
ZGameObject* StillListed(const std::vector<ZGameObject*>& items, ZGameObject* object);

// The held direction of a list: the left stick beyond 0.2, the key held down,
// or the d-pad button down now or at the previous poll (with a controller).
// Vertical lists use Down/Up, horizontal ones Right/Left.
bool NavigatesForward(const InputManager& input, bool vertical);
bool NavigatesBackward(const InputManager& input, bool vertical);

// The item's menu-item script: its OptComp or, as the type records of the
// options with sub-menus do not lie under OptComp's, its ProBut.
OptComp* FindItemScript(const ZGameObject& item);

// The highlight marked by `markerType`, anywhere in the world; when there is
// none, spawned from `archetype` into the menu owner's space with its world
// scale (0, 0) until its local block is placed. Null when the spawn fails.
ZGameObject* FindOrSpawnHighlight(const char* markerType, const char* archetype,
                                  const ZGameObject& menuOwner);
// The highlight's Renderable mVisible := `visible`, when it has one.
void ShowHighlight(ZGameObject* highlight, bool visible);

// The five flags that say which menu is open.
struct MenuFlags
{
    bool pauseMenu;
    bool options;
    bool quitDialog;
    bool returnDialog;
    bool howToPlay;
    bool operator==(const MenuFlags&) const = default;
};
MenuFlags CurrentMenuFlags();
// Uses up this pass's confirm press so that no menu takes it again: Return
// counts as reported, A as consumed.
void UseUpConfirm(InputManager& input);

// The main loop's menu step, play mode, paused or not: every object tagged
// "MenuComp" shows its sprite with the pause menu flag and follows its space's
// camera; its MenuComp and its options menu or dialog collect their items and
// update, and an open sub-menu takes its pass.
void UpdateAllMenus();
