/*
 * Checks the menus by writing cursors and the global menu flags directly, then reading back
 * cursor, selection, visibility and transforms. The cursor table calls one navigator on a
 * hand-filled item list. The state tests build four menus with their items and highlights, set
 * flags, and run Pass, which polls the keys, updates the transforms and then updates the menus.
 * That order matters: each pass sees the flags and keys set just before it, and a highlight takes
 * its place only on the pass after its item was selected. The last tests cover the options' active
 * control.
 */
#include "game/MenuComp.h"

#include "game/OptionsMenuComp.h"
#include "game/ProBut.h"
#include "game/QuitMenu.h"
#include "graphics/Camera.h"
#include "graphics/SpineSkeletonComp.h"
#include "unit/game/MenuTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

namespace
{
// --- the cursor ---------------------------------------------------------------

enum class Navigator
{
    Menu,       // MenuComp::Navigate: Down and Up
    Vertical,   // OptionsMenuComp::NavigateVertical: Down and Up
    Horizontal, // OptionsMenuComp::NavigateHorizontal: Right and Left
};

// One row of the cursor table: the starting list and cursor, the keys held, and the result after a
// single navigator call. Each row runs against all three navigators.
struct CursorCase
{
    const char* what;
    int items;
    // The whole part is the item's index and the fraction is progress toward the next one: 1.1
    // lies on item 1 and 4.92 on item 4.
    float cursor;
    bool forward;
    bool backward;
    double frameTime;
    float expectedCursor; // NaN: only the selection is checked
    int expectedItem;     // -1: nothing selected; -2: one of this list's items
};

// GoogleTest finds this by argument-dependent lookup and prints the row's text on a failure
// instead of its raw bytes.
void PrintTo(const CursorCase& c, std::ostream* os)
{
    *os << c.what;
}

class MenuCursorTest : public MenuTestWorld,
                       public ::testing::WithParamInterface<std::tuple<Navigator, CursorCase>>
{
};

TEST_P(MenuCursorTest, MovesFiveItemsASecondAndWraps)
{
    const auto [navigator, c] = GetParam();
    // Replaces the fixture's 1/60 s for this test; it must be in place before the navigator runs,
    // as the distance moved depends on it.
    ScopedFrameTime frameTime(c.frameTime);
    MenuComp* menu = MakeMenu<MenuComp>("Menu", 0.0f);
    OptionsMenuComp* options = MakeMenu<OptionsMenuComp>("Options", 0.0f);
    std::vector<ZGameObject*> items;
    // The items hang under the space, not under a menu, since the list is handed over directly
    // below. With c.items at 0 the list stays empty.
    for (int i = 0; i < c.items; ++i)
        items.push_back(ChildOf(mSpace, "Item" + std::to_string(i)));

    // Menu and Vertical share Down and Up, so one table serves all three navigators, with forward
    // meaning Down or Right.
    const bool vertical = navigator != Navigator::Horizontal;
    if (c.forward)
        mKeys.Press(vertical ? kScancodeDown : kScancodeRight);
    if (c.backward)
        mKeys.Press(vertical ? kScancodeUp : kScancodeLeft);

    float cursor = 0.0f;
    ZGameObject* selected = nullptr;
    if (navigator == Navigator::Menu)
    {
        // Navigate is called alone, without Pass, so the list and cursor written here are exactly
        // what it works on.
        menu->mItems = items;
        menu->mCursor = c.cursor;
        menu->Navigate();
        cursor = menu->mCursor;
        selected = menu->mSelectedItem;
    }
    else
    {
        options->mItems = items;
        options->mCursor = c.cursor;
        if (vertical)
            options->NavigateVertical();
        else
            options->NavigateHorizontal();
        cursor = options->mCursor;
        selected = options->mSelectedItem;
    }

    // NaN compares unequal to everything, itself included, so the marker has to be recognised with
    // isnan and not with ==.
    if (!std::isnan(c.expectedCursor))
    {
        EXPECT_NEAR(cursor, c.expectedCursor, 1e-4f) << c.what;
    }
    if (c.expectedItem == -1)
    {
        EXPECT_EQ(selected, nullptr) << c.what;
    }
    else if (c.expectedItem == -2)
    {
        // Accepts whichever item is chosen, but rejects null and a pointer from outside the list.
        EXPECT_NE(std::find(items.begin(), items.end(), selected), items.end()) << c.what;
    }
    else
    {
        EXPECT_EQ(selected, items[static_cast<std::size_t>(c.expectedItem)]) << c.what;
    }
}

// Marks rows where the cursor's final value is left open and only the selection counts.
constexpr float kAny = NAN;

// At five items a second, 0.12 s moves the cursor by 0.6: 0.5 + 0.6 = 1.1, on item 1. Wrapping
// drops the overshoot: 0.5 - 0.6 = -0.1 lands on 5 - 0.08 = 4.92, not on 4.9, and 4.92 + 0.6 =
// 5.52 lands on 0, not on 0.52. The last two rows start at 4.5 with two items, past the end of the
// list, and must still select an item that exists.
const CursorCase kCursorCases[] = {
    {"0.12 s held from 0.5 gives item 1", 5, 0.5f, true, false, 0.12, 1.1f, 1},
    {"one pass of a tap keeps item 0", 5, 0.5f, true, false, 1.0 / 60.0, 0.5f + 5.0f / 60.0f, 0},
    {"backward from the first item wraps to n - 0.08", 5, 0.5f, false, true, 0.12, 4.92f, 4},
    {"forward from the last item wraps to 0", 5, 4.92f, true, false, 0.12, 0.0f, 0},
    {"backward within the list", 5, 3.5f, false, true, 0.12, 2.9f, 2},
    {"both directions cancel", 5, 2.5f, true, true, 0.12, 2.5f, 2},
    {"no direction keeps the item", 3, 1.5f, false, false, 0.12, 1.5f, 1},
    {"an empty list selects nothing", 0, 0.5f, true, false, 0.12, kAny, -1},
    {"an empty list selects nothing, backward", 0, 0.5f, false, true, 0.12, kAny, -1},
    {"a list shrunk under the cursor", 2, 4.5f, false, false, 1.0 / 60.0, kAny, 0},
    {"a list shrunk under the cursor, moving back", 2, 4.5f, false, true, 1.0 / 60.0, kAny, -2},
};

// Combine pairs each of the 3 navigators with each of the 11 rows, giving 33 tests.
INSTANTIATE_TEST_SUITE_P(Table, MenuCursorTest,
                         ::testing::Combine(::testing::Values(Navigator::Menu, Navigator::Vertical,
                                                              Navigator::Horizontal),
                                            ::testing::ValuesIn(kCursorCases)));
} // namespace

namespace
{
// --- the states ---------------------------------------------------------------

// Which menu is where: the pause menu (Resume, Options, Quit), the options
// (Music, Back), the quit dialog (No, Yes), the return dialog (No, Yes).
class MenuStateTest : public MenuTestWorld
{
protected:
    void SetUp() override
    {
        // Must come first: it creates mSpace, which everything below hangs under, and opens the
        // pause menu alone.
        MenuTestWorld::SetUp();
        // Each menu gets its own z order, 10 to 40, so a highlight's z tells which menu placed it.
        // The first item added to each is the one selected at the default cursor of 0.5.
        mPause = MakeMenu<MenuComp>("Pause", 10.0f);
        AddItem(mPause->mOwner, "Resume", 0.0f, 2.0f, 10.0f);
        AddItem(mPause->mOwner, "OptionsItem", 0.0f, 0.0f, 10.0f);
        mOptions = MakeMenu<OptionsMenuComp>("Options", 20.0f);
        AddItem(mOptions->mOwner, "Music", 1.0f, 1.0f, 20.0f);
        AddItem(mOptions->mOwner, "Back", 1.0f, -1.0f, 20.0f);
        mQuit = MakeMenu<QuitMenu>("QuitDialog", 30.0f);
        AddItem(mQuit->mOwner, "QuitNo", -1.0f, 0.0f, 31.0f);
        AddItem(mQuit->mOwner, "QuitYes", 1.0f, 0.0f, 31.0f);
        mReturn = MakeMenu<ReturningMenu>("ReturnDialog", 40.0f);
        AddItem(mReturn->mOwner, "ReturnNo", -1.0f, 0.0f, 41.0f);
        AddItem(mReturn->mOwner, "ReturnYes", 1.0f, 0.0f, 41.0f);
        // The highlights are children of the space, not of a menu, so ItemsShown and ItemsHidden
        // don't count them.
        mPurple = AddHighlight<Purple>("Highlight");
        mPurple2 = AddHighlight<Purple2>("OptionsHighlight");
        mPurple4 = AddHighlight<Purple4>("QuitHighlight");
        mPurple5 = AddHighlight<Purple5>("ReturnHighlight");
    }

    // True only if each child is visible, and also true for a menu without children.
    static bool ItemsShown(const ZGameObject* menu)
    {
        bool shown = true;
        for (const ZGameObject* item : menu->mChildren)
            shown = shown && Shown(item);
        return shown;
    }
    // Not the opposite of ItemsShown: with some items visible and some not, both return false.
    static bool ItemsHidden(const ZGameObject* menu)
    {
        bool hidden = true;
        for (const ZGameObject* item : menu->mChildren)
            hidden = hidden && !Shown(item);
        return hidden;
    }

    // SetUp fills these anew for each test, since GoogleTest builds a new fixture every time; they
    // point to objects under mSpace and their components.
    MenuComp* mPause = nullptr;
    OptionsMenuComp* mOptions = nullptr;
    QuitMenu* mQuit = nullptr;
    ReturningMenu* mReturn = nullptr;
    ZGameObject* mPurple = nullptr;
    ZGameObject* mPurple2 = nullptr;
    ZGameObject* mPurple4 = nullptr;
    ZGameObject* mPurple5 = nullptr;
};

// Distinct bits, so a row can join several open menus with | and a test can pick one out with &.
// kPicture stands for gHowToPlayShown.
enum Open
{
    kNothing = 0,
    kPauseMenu = 1,
    kOptions = 2,
    kQuit = 4,
    kReturn = 8,
    kPicture = 16,
};

// Three masks of Open bits. They differ where a menu is open but frozen: its items still show, yet
// its cursor ignores the keys.
struct StateCase
{
    const char* what;
    int open;       // the flags set
    int shows;      // whose items show afterwards
    int takesInput; // whose cursor a held direction moves
};

void PrintTo(const StateCase& c, std::ostream* os)
{
    *os << c.what;
}

class MenuStateTableTest : public MenuStateTest, public ::testing::WithParamInterface<StateCase>
{
};

TEST_P(MenuStateTableTest, ShowsAndTakesInput)
{
    const StateCase& c = GetParam();
    // All five flags are written, because the fixture starts with the pause menu open and a row
    // may need it closed.
    gPauseMenuShown = (c.open & kPauseMenu) != 0;
    gOptionsMenuShown = (c.open & kOptions) != 0;
    gQuitDialogShown = (c.open & kQuit) != 0;
    gReturnDialogShown = (c.open & kReturn) != 0;
    gHowToPlayShown = (c.open & kPicture) != 0;
    // Long enough for a held direction to move a cursor by 0.6, from 0.5 to 1.1, which stays
    // inside the two-item lists and doesn't wrap.
    ScopedFrameTime frameTime(0.12);

    // Everything shown before: a frozen menu keeps that.
    for (ZGameObject* menu : {mPause->mOwner, mOptions->mOwner, mQuit->mOwner, mReturn->mOwner})
        for (ZGameObject* item : menu->mChildren)
            item->GetComponent<Renderable>()->mVisible = true;
    // Down and Right are held together so that one pass offers a forward key to vertical and
    // horizontal menus alike; the backward keys stay up, as they would cancel the movement.
    Pass({kScancodeDown, kScancodeRight});

    // As the items all began visible, a false result here means that the closed menu hid them
    // itself.
    EXPECT_EQ(ItemsShown(mPause->mOwner), (c.shows & kPauseMenu) != 0) << c.what;
    EXPECT_EQ(ItemsShown(mOptions->mOwner), (c.shows & kOptions) != 0) << c.what;
    EXPECT_EQ(ItemsShown(mQuit->mOwner), (c.shows & kQuit) != 0) << c.what;
    EXPECT_EQ(ItemsShown(mReturn->mOwner), (c.shows & kReturn) != 0) << c.what;
    // Comparing floats exactly works here: a cursor that isn't moved keeps 0.5, which a float
    // holds without rounding.
    EXPECT_EQ(mPause->mCursor != 0.5f, (c.takesInput & kPauseMenu) != 0) << c.what;
    EXPECT_EQ(mOptions->mCursor != 0.5f, (c.takesInput & kOptions) != 0) << c.what;
    EXPECT_EQ(mQuit->mCursor != 0.5f, (c.takesInput & kQuit) != 0) << c.what;
    EXPECT_EQ(mReturn->mCursor != 0.5f, (c.takesInput & kReturn) != 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MenuStateTableTest,
    ::testing::Values(StateCase{"the game runs", kNothing, kNothing, kNothing},
                      StateCase{"the pause menu", kPauseMenu, kPauseMenu, kPauseMenu},
                      StateCase{"the options over the pause menu", kPauseMenu | kOptions,
                                kPauseMenu | kOptions, kOptions},
                      StateCase{"the quit dialog freezes the pause menu", kPauseMenu | kQuit,
                                kPauseMenu | kQuit, kQuit},
                      StateCase{"the return dialog freezes the pause menu", kPauseMenu | kReturn,
                                kPauseMenu | kReturn, kReturn},
                      StateCase{"the picture freezes the pause menu and the options",
                                kPauseMenu | kOptions | kPicture, kPauseMenu | kOptions,
                                kNothing}));

TEST_F(MenuStateTest, FrozenPauseMenuKeepsItsLooks)
{
    // A pass with the menu closed hides the items first. The table above starts frozen menus with
    // visible items; this is the opposite start.
    gPauseMenuShown = false;
    Pass();
    ASSERT_TRUE(ItemsHidden(mPause->mOwner));
    // Both flags go up before the same pass, so the pause menu is frozen before it has had a pass
    // in which to show its items.
    gPauseMenuShown = true;
    gQuitDialogShown = true;
    Pass();
    EXPECT_TRUE(ItemsHidden(mPause->mOwner));
    EXPECT_FALSE(Shown(mPurple));
}

// The expected place of a highlight, given items scaled (2, 1). The z values follow from the
// menus': 10 - 1 = 9 behind the pause items, and 20, 30 and 40 plus 100 for the others.
struct HighlightCase
{
    const char* what;
    int open;
    const char* highlight;
    const char* item; // the selected item, at the cursor's default
    float x, y, scaleX, scaleY, z;
};

void PrintTo(const HighlightCase& c, std::ostream* os)
{
    *os << c.what;
}

class MenuHighlightTest : public MenuStateTest, public ::testing::WithParamInterface<HighlightCase>
{
};

TEST_P(MenuHighlightTest, SitsOnTheSelectedItem)
{
    const HighlightCase& c = GetParam();
    gPauseMenuShown = (c.open & kPauseMenu) != 0;
    gOptionsMenuShown = (c.open & kOptions) != 0;
    gQuitDialogShown = (c.open & kQuit) != 0;
    gReturnDialogShown = (c.open & kReturn) != 0;
    // The first pass selects, the second places.
    Pass();
    Pass();

    ZGameObject* highlight = mSpace->FindDescendantByName(c.highlight);
    ASSERT_NE(highlight, nullptr);
    EXPECT_TRUE(Shown(highlight)) << c.what;
    // The cursor is never moved, so this is the first item of the open menu on top.
    const ZGameObject* item = mSpace->FindDescendantByName(c.item);
    const Transform& local = highlight->mTransform->mLocal;
    EXPECT_FLOAT_EQ(local.positionX, c.x) << c.what;
    EXPECT_FLOAT_EQ(local.positionY, c.y) << c.what;
    EXPECT_FLOAT_EQ(local.scaleX, c.scaleX) << c.what;
    EXPECT_FLOAT_EQ(local.scaleY, c.scaleY) << c.what;
    EXPECT_FLOAT_EQ(local.zOrder, c.z) << c.what;
    // Ties the row's x to the item's real place, so the highlight is known to sit on the item and
    // not merely at the number in the table.
    EXPECT_FLOAT_EQ(item->mTransform->mWorld.positionX, c.x) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MenuHighlightTest,
    ::testing::Values(HighlightCase{"pause menu: behind the item", kPauseMenu, "Highlight",
                                    "Resume", 0.0f, 2.0f, 2.0f, 1.0f, 9.0f},
                      HighlightCase{"options: wider, flatter, above", kPauseMenu | kOptions,
                                    "OptionsHighlight", "Music", 1.0f, 1.0f, 3.0f, 0.75f, 120.0f},
                      HighlightCase{"quit dialog: above the dialog", kPauseMenu | kQuit,
                                    "QuitHighlight", "QuitNo", -1.0f, 0.0f, 3.0f, 0.5f, 130.0f},
                      HighlightCase{"return dialog: above the dialog", kPauseMenu | kReturn,
                                    "ReturnHighlight", "ReturnNo", -1.0f, 0.0f, 3.0f, 0.5f,
                                    140.0f}));

TEST_F(MenuStateTest, ClosedMenusHideTheirHighlights)
{
    // The fixture opens the pause menu, so it has to be closed here for all four menus to be shut.
    gPauseMenuShown = false;
    Pass();
    for (const ZGameObject* highlight : {mPurple, mPurple2, mPurple4, mPurple5})
        EXPECT_FALSE(Shown(highlight)) << highlight->mName;
}

TEST_F(MenuStateTest, MenusFollowTheSpaceCameraOnlyWithASprite)
{
    ZGameObject* camera = ChildOf(mSpace, "Camera");
    AttachUninitialised<Camera>(camera);
    camera->mTransform->mLocal.positionX = 7.0f;
    camera->mTransform->mLocal.positionY = -3.0f;
    // Only the pause menu's own object gets a sprite; the options have none and serve as the
    // counterexample that must stay at 0.
    auto* sprite = AttachUninitialised<Renderable>(mPause->mOwner);
    gPauseMenuShown = false;

    // Called without Pass, so no transform update runs in this test body: the world position
    // checked below has to be written by the menus' own update.
    UpdateAllMenus();

    EXPECT_FALSE(sprite->mActive);
    EXPECT_FLOAT_EQ(mPause->mOwner->mTransform->mLocal.positionX, 7.0f);
    EXPECT_FLOAT_EQ(mPause->mOwner->mTransform->mWorld.positionY, -3.0f);
    EXPECT_FLOAT_EQ(mOptions->mOwner->mTransform->mLocal.positionX, 0.0f);
}

TEST_F(MenuStateTest, MenuWithoutCameraKeepsItsPlace)
{
    // The sprite alone would let the menu follow, but no object in this space carries a Camera, so
    // x must stay at 4.
    AttachUninitialised<Renderable>(mPause->mOwner);
    mPause->mOwner->mTransform->mLocal.positionX = 4.0f;
    UpdateAllMenus();
    EXPECT_FLOAT_EQ(mPause->mOwner->mTransform->mLocal.positionX, 4.0f);
}

TEST_F(MenuStateTest, PauseMenuPausesItsSkeletonWithTheFlag)
{
    // The pause menu is already open from the fixture, so the first pass must pause the skeleton
    // and closing the menu must release it.
    auto* skeleton = AttachUninitialised<SpineSkeletonComp>(mPause->mOwner);
    Pass();
    EXPECT_TRUE(skeleton->mPaused);
    gPauseMenuShown = false;
    Pass();
    EXPECT_FALSE(skeleton->mPaused);
}

TEST_F(MenuStateTest, OptionItemChildrenDrawAboveTheirItem)
{
    ZGameObject* label = ChildOf(mSpace->FindDescendantByName("Music"), "Label");
    // Hidden beforehand, so the last check shows that opening the options reveals the items but
    // not the items' own children.
    AttachUninitialised<Renderable>(label)->mVisible = false;
    gOptionsMenuShown = true;
    Pass();
    // One above the item's 20. World and local z are both 21, so the parent's z isn't added on
    // top, which would give 41.
    EXPECT_FLOAT_EQ(label->mTransform->mLocal.zOrder, 21.0f);
    EXPECT_FLOAT_EQ(label->mTransform->mWorld.zOrder, 21.0f);
    // Their own scripts show and hide them.
    EXPECT_FALSE(Shown(label));
}

// --- sub-menus ----------------------------------------------------------------

TEST_F(MenuStateTest, OpenSubMenuFreezesTheOptionsUntilTheyClose)
{
    ZGameObject* music = mSpace->FindDescendantByName("Music");
    auto* option = AttachUninitialised<ProBut>(music);
    gOptionsMenuShown = true;
    // This pass runs with no active control, so the options select Music and settle before they
    // are frozen.
    Pass();
    // Set by hand to put the options in the state of having a sub-menu open; while it is set, they
    // ignore the direction keys.
    mOptions->mActiveControl = option;
    // A copy, not a reference, so later changes to the highlight can't alter the value compared
    // against.
    const Transform before = mPurple2->mTransform->mLocal;
    ScopedFrameTime frameTime(0.12);

    Pass({kScancodeDown});
    // Without the freeze, 0.12 s of Down would have moved the cursor to 1.1.
    EXPECT_FLOAT_EQ(mOptions->mCursor, 0.5f);
    EXPECT_EQ(mOptions->mActiveControl, option);
    EXPECT_FLOAT_EQ(mPurple2->mTransform->mLocal.zOrder, before.zOrder);

    // Closing the options clears the active control, so they don't come back frozen when opened
    // again.
    gOptionsMenuShown = false;
    Pass();
    EXPECT_EQ(mOptions->mActiveControl, nullptr);
}

TEST_F(MenuStateTest, SubMenuOfADeletedItemIsDropped)
{
    ZGameObject* music = mSpace->FindDescendantByName("Music");
    mOptions->mActiveControl = AttachUninitialised<ProBut>(music);
    // Both pointers now refer to an item that is about to leave the menu, and one pass has to let
    // go of both.
    mOptions->mSelectedItem = music;
    gOptionsMenuShown = true;
    music->SetParent(mSpace); // out of the menu, as the editor moves or deletes it
    Pass();
    EXPECT_EQ(mOptions->mActiveControl, nullptr);
    // Music still exists under the space, so comparing with its pointer is valid. What is selected
    // instead is left open.
    EXPECT_NE(mOptions->mSelectedItem, music);
}
} // namespace
