/*
 * Runs the pause menu, the options and the two yes/no dialogs together on simulated input and
 * checks which of them takes a press. Build lays out menus whose items count their activations and
 * change the global flags that say what is shown, so a press in one menu reaches the others
 * through those flags. Tests set flags and cursors after Build, then run passes that feed input
 * and update the menus. A cursor of 1.5 rests on the second item, 2.5 on the third. MenuCloseTest
 * holds a closing input over a table of cases, and MenuClosePadTest does so with a virtual
 * controller.
 */
#include "game/MenuComp.h"

#include "core/WorldQueries.h"
#include "core/ZObjectManager.h"
#include "factory/Factory.h"
#include "game/HowToPlayImage.h"
#include "game/ProBut.h"
#include "support/WithVirtualPad.h"
#include "unit/game/MenuTestWorld.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace
{
// The pause menu (Resume, Options, Quit, Main menu), the options (Music,
// Back), the quit and the return dialog (No, Yes), with the items' real
// effects on the flags.
class MenuConfirmTest : public MenuTestWorld
{
protected:
    void SetUp() override
    {
        MenuTestWorld::SetUp();
        gPaused = true;
    }

    // The pause menu goes first in the level, or last (then it updates after
    // the menu that a press closes, in the same pass).
    void Build(bool pauseMenuLast)
    {
        if (!pauseMenuLast)
            BuildPauseMenu();
        mOptions = MakeMenu<OptionsMenuComp>("Options", 20.0f);
        mMusic = AddItem(mOptions->mOwner, "Music", 1.0f, 1.0f, 20.0f);
        // Back toggles the flag rather than clearing it, and so does OptionsItem. A press taken
        // twice would therefore open the options again, which the checks can see.
        mBack = AddItem(mOptions->mOwner, "Back", 1.0f, -1.0f, 20.0f,
                        [] { gOptionsMenuShown = !gOptionsMenuShown; });
        mQuit = MakeMenu<QuitMenu>("QuitDialog", 30.0f);
        mQuitNo =
            AddItem(mQuit->mOwner, "QuitNo", -1.0f, 0.0f, 31.0f, [] { gQuitDialogShown = false; });
        mQuitYes = AddItem(mQuit->mOwner, "QuitYes", 1.0f, 0.0f, 31.0f);
        mReturn = MakeMenu<ReturningMenu>("ReturnDialog", 40.0f);
        mReturnNo = AddItem(mReturn->mOwner, "ReturnNo", -1.0f, 0.0f, 41.0f,
                            [] { gReturnDialogShown = false; });
        AddItem(mReturn->mOwner, "ReturnYes", 1.0f, 0.0f, 41.0f);
        if (pauseMenuLast)
            BuildPauseMenu();
        AddHighlight<Purple>("Highlight");
        AddHighlight<Purple2>("OptionsHighlight");
        AddHighlight<Purple4>("QuitHighlight");
        AddHighlight<Purple5>("ReturnHighlight");
    }

    // The order of adding fixes the cursor places used below: Resume comes first, then 1.5 is
    // OptionsItem, 2.5 QuitItem and 3.5 ReturnItem.
    void BuildPauseMenu()
    {
        mPause = MakeMenu<MenuComp>("Pause", 10.0f);
        mResume = AddItem(mPause->mOwner, "Resume", 0.0f, 3.0f, 10.0f);
        mOptionsItem = AddItem(mPause->mOwner, "OptionsItem", 0.0f, 1.0f, 10.0f,
                               [] { gOptionsMenuShown = !gOptionsMenuShown; });
        mQuitItem = AddItem(mPause->mOwner, "QuitItem", 0.0f, -1.0f, 10.0f,
                            []
                            {
                                gQuitDialogShown = true;
                                gOptionsMenuShown = false;
                            });
        mReturnItem = AddItem(mPause->mOwner, "ReturnItem", 0.0f, -3.0f, 10.0f,
                              [] { gReturnDialogShown = true; });
    }

    // Borrowed pointers to components whose objects the object manager can destroy. They are null
    // until Build or the test itself makes the part, and a test that destroys an object has to
    // clear its pointer.
    MenuComp* mPause = nullptr;
    TestMenuItem* mResume = nullptr;
    TestMenuItem* mOptionsItem = nullptr;
    TestMenuItem* mQuitItem = nullptr;
    TestMenuItem* mReturnItem = nullptr;
    OptionsMenuComp* mOptions = nullptr;
    TestMenuItem* mMusic = nullptr;
    TestMenuItem* mBack = nullptr;
    QuitMenu* mQuit = nullptr;
    TestMenuItem* mQuitNo = nullptr;
    TestMenuItem* mQuitYes = nullptr;
    ReturningMenu* mReturn = nullptr;
    TestMenuItem* mReturnNo = nullptr;
};

TEST_F(MenuConfirmTest, PauseMenuConfirmsOncePerReturnPress)
{
    Build(false);
    // Return stays down for all ten passes, but the pause menu confirms on the press and not on
    // the held key, so Resume counts 1.
    for (int pass = 0; pass < 10; ++pass)
        Pass({kScancodeReturn});
    EXPECT_EQ(mResume->mActivations, 1);

    mKeys.Release(kScancodeReturn);
    Pass();
    Pass({kScancodeReturn});
    EXPECT_EQ(mResume->mActivations, 2);
}

TEST_F(MenuConfirmTest, PauseMenuConfirmsOncePerAPress)
{
    Build(false);
    PassPressingA();
    // PassPressingA leaves the button down, so these nine passes hold A and add nothing to the
    // count.
    for (int pass = 0; pass < 9; ++pass)
        Pass();
    EXPECT_EQ(mResume->mActivations, 1);
    PassPressingA();
    EXPECT_EQ(mResume->mActivations, 2);
}

TEST_F(MenuConfirmTest, MainMenuNeedsTheMenuShown)
{
    Build(false);
    gPauseMenuShown = false;
    Pass({kScancodeReturn});
    EXPECT_EQ(mResume->mActivations, 0);
}

TEST_F(MenuConfirmTest, OptionsConfirmRepeatsWhileHeld)
{
    Build(false);
    gOptionsMenuShown = true;
    // Unlike the pause menu, the options confirm on each pass with Return down. Music changes no
    // flag, so the menu stays open and ten passes give 10 activations, with none for the pause
    // menu beneath.
    for (int pass = 0; pass < 10; ++pass)
        Pass({kScancodeReturn});
    EXPECT_EQ(mMusic->mActivations, 10);
    EXPECT_EQ(mOptionsItem->mActivations, 0);

    // With Return up the rest comes from A: one pass for the press and four with it held make 5,
    // and 10 + 5 = 15.
    mKeys.Release(kScancodeReturn);
    PassPressingA();
    for (int pass = 0; pass < 4; ++pass)
        Pass();
    EXPECT_EQ(mMusic->mActivations, 15);
}

TEST_F(MenuConfirmTest, DialogConfirmRepeatsOnItemsThatChangeNoFlag)
{
    Build(false);
    gQuitDialogShown = true;
    mQuit->mCursor = 1.5f; // Yes, here an item that only counts
    // The dialog stays open and takes the held key five times. No would clear the flag on its
    // first activation and so end the repeats.
    for (int pass = 0; pass < 5; ++pass)
        Pass({kScancodeReturn});
    EXPECT_EQ(mQuitYes->mActivations, 5);
}

// --- a press that closes a menu is not taken again by the one beneath ----------

enum class Press
{
    Return,
    A,
};

struct CloseCase
{
    const char* what;
    bool options, quit, returnDialog; // open at the start, over the pause menu
    float pauseCursor;                // on the item that opened it
    Press press;
    bool pauseMenuLast;
};

// GoogleTest finds this by argument-dependent lookup and names the case with it; otherwise it
// would print the raw bytes of the struct.
void PrintTo(const CloseCase& c, std::ostream* os)
{
    *os << c.what;
}

// MenuConfirmTest is already a GoogleTest fixture, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MenuCloseTest : public MenuConfirmTest, public ::testing::WithParamInterface<CloseCase>
{
protected:
    // Opens what the case names, holds the closing input for ten passes and checks the outcome.
    // The activation counts are needed besides the flags: the options and dialogs repeat a held
    // confirm, so a menu reopened by a leaked press could close again and leave the flags looking
    // right.
    void HoldTenPassesAndCheck(const CloseCase& c)
    {
        Build(c.pauseMenuLast);
        gOptionsMenuShown = c.options;
        gQuitDialogShown = c.quit;
        gReturnDialogShown = c.returnDialog;
        // The pause cursor waits on the item that opens the menu, so a leaked press is counted. On
        // the first item it would go to Resume, which the sums below leave out.
        mPause->mCursor = c.pauseCursor;
        mOptions->mCursor = 1.5f; // Back
        // The dialogs open on No.

        for (int pass = 0; pass < 10; ++pass)
        {
            if (c.press == Press::Return)
                Pass({kScancodeReturn});
            else if (pass == 0)
                PassPressingA();
            else
                Pass();
        }

        EXPECT_FALSE(gOptionsMenuShown) << c.what;
        EXPECT_FALSE(gQuitDialogShown) << c.what;
        EXPECT_FALSE(gReturnDialogShown) << c.what;
        EXPECT_TRUE(gPauseMenuShown) << c.what;
        EXPECT_EQ(mOptionsItem->mActivations + mQuitItem->mActivations + mReturnItem->mActivations,
                  0)
            << c.what;
        // Exactly 1 over the three closing items: 0 would mean that something else closed the
        // menu, 2 that it was closed twice.
        EXPECT_EQ(mBack->mActivations + mQuitNo->mActivations + mReturnNo->mActivations, 1)
            << c.what;
    }
};

TEST_P(MenuCloseTest, HeldTenPassesClosesAndReopensNothing)
{
    HoldTenPassesAndCheck(GetParam());
}

// The pause cursor matches the open menu: 1.5 for the options, 2.5 for the quit dialog, 3.5 for
// the return dialog. Each pairing runs with the pause menu first and last, since a press could
// leak into the next pass or within the same one.
INSTANTIATE_TEST_SUITE_P(
    Table, MenuCloseTest,
    ::testing::Values(
        CloseCase{"options Back by Return", true, false, false, 1.5f, Press::Return, false},
        CloseCase{"options Back by Return, pause menu last", true, false, false, 1.5f,
                  Press::Return, true},
        CloseCase{"options Back by A", true, false, false, 1.5f, Press::A, false},
        CloseCase{"options Back by A, pause menu last", true, false, false, 1.5f, Press::A, true},
        CloseCase{"quit dialog No by Return", false, true, false, 2.5f, Press::Return, false},
        CloseCase{"quit dialog No by Return, pause menu last", false, true, false, 2.5f,
                  Press::Return, true},
        CloseCase{"return dialog No by Return", false, false, true, 3.5f, Press::Return, false},
        CloseCase{"return dialog No by Return, pause menu last", false, false, true, 3.5f,
                  Press::Return, true}));

// The dialogs take A only from a controller.
class MenuClosePadTest : public WithVirtualPad<MenuCloseTest>
{
};

TEST_P(MenuClosePadTest, HeldTenPassesClosesAndReopensNothing)
{
    HoldTenPassesAndCheck(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Table, MenuClosePadTest,
    ::testing::Values(CloseCase{"quit dialog No by A", false, true, false, 2.5f, Press::A, false},
                      CloseCase{"quit dialog No by A, pause menu last", false, true, false, 2.5f,
                                Press::A, true},
                      CloseCase{"return dialog No by A", false, false, true, 3.5f, Press::A, false},
                      CloseCase{"return dialog No by A, pause menu last", false, false, true, 3.5f,
                                Press::A, true},
                      CloseCase{"options Back by A with a controller", true, false, false, 1.5f,
                                Press::A, true}));

TEST_F(MenuConfirmTest, ReturnStillWorksAfterAClosedTheOptions)
{
    Build(false);
    gOptionsMenuShown = true;
    mPause->mCursor = 1.5f;
    mOptions->mCursor = 1.5f;
    PassPressingA();
    InputManager::GetInstance()->mButtons[kPadButtonA] = false; // let go
    Pass();
    ASSERT_FALSE(gOptionsMenuShown);
    // The pause menu updates first here and opens the options, whose own cursor is on Back. They
    // must still be shown when the pass ends, so the opening press may not also confirm Back.
    Pass({kScancodeReturn});
    EXPECT_TRUE(gOptionsMenuShown);
    EXPECT_EQ(mOptionsItem->mActivations, 1);
}

TEST_F(MenuConfirmTest, PictureClosedByAHeldKeyIsNotReopened)
{
    Build(false);
    TestMenuItem* howToPlay = AddItem(mPause->mOwner, "HowToPlayItem", 0.0f, -5.0f, 10.0f,
                                      [] { gHowToPlayShown = true; });
    ZGameObject* picture = ChildOf(mSpace, "Picture");
    AttachUninitialised<Renderable>(picture);
    auto* image = AttachUninitialised<HowToPlayImage>(picture);
    mPause->mCursor = 4.5f;

    for (const int key : {kScancodeReturn, kScancodeEscape})
    {
        gHowToPlayShown = true;
        // Pass is not used because the picture has to tick between the input and the menus. The
        // cursor is on the fifth item, so a leaked Return would show the picture again.
        for (int pass = 0; pass < 10; ++pass)
        {
            InputManager* input = InputManager::GetInstance();
            input->BeginPoll();
            input->HandleEvent(KeyDown(key));
            if (pass == 0)
                mKeys.Press(key);
            image->Update(); // always ticked, before the menus
            UpdateAllMenus();
        }
        EXPECT_FALSE(gHowToPlayShown) << key;
        EXPECT_FALSE(Shown(picture)) << key;
        EXPECT_EQ(howToPlay->mActivations, 0) << key;
        mKeys.Release(key);
    }
}

TEST_F(MenuConfirmTest, ReturnHeldIntoQuitClosesTheDialogOnNoNotYes)
{
    Build(false);
    mPause->mCursor = 2.5f; // Quit
    // The first press opens the dialog, and the key still held then confirms No, where its cursor
    // starts. QuitItem needs a new press, so the dialog stays closed for the rest of the ten
    // passes.
    for (int pass = 0; pass < 10; ++pass)
        Pass({kScancodeReturn});
    EXPECT_EQ(mQuitItem->mActivations, 1);
    EXPECT_EQ(mQuitYes->mActivations, 0);
    EXPECT_FALSE(gQuitDialogShown);
}

// --- back ---------------------------------------------------------------------

TEST_F(MenuConfirmTest, BackspaceClosesTheOptionsOnlyOnceHeld)
{
    Build(false);
    gOptionsMenuShown = true;
    Pass({kScancodeBackspace});
    EXPECT_TRUE(gOptionsMenuShown);
    Pass({kScancodeBackspace}); // the key repeat sets the held flag
    EXPECT_FALSE(gOptionsMenuShown);
    // Closing uses the key up, so a menu beneath does not find the same Backspace still down.
    EXPECT_FALSE(InputManager::GetInstance()->mKeyDown[kScancodeBackspace]);
}

TEST_F(MenuConfirmTest, BClosesTheOptionsOnThePassAfterItWentDown)
{
    Build(false);
    gOptionsMenuShown = true;
    InputManager* input = InputManager::GetInstance();
    input->BeginPoll();
    input->mButtons[kPadButtonB] = true;
    UpdateAllMenus();
    EXPECT_TRUE(gOptionsMenuShown);
    Pass();
    EXPECT_FALSE(gOptionsMenuShown);
}

TEST_F(MenuConfirmTest, BackspaceClosesEachDialog)
{
    Build(false);
    gQuitDialogShown = true;
    Pass({kScancodeBackspace});
    Pass({kScancodeBackspace});
    EXPECT_FALSE(gQuitDialogShown);
    mKeys.Release(kScancodeBackspace);
    gReturnDialogShown = true;
    Pass({kScancodeBackspace});
    Pass({kScancodeBackspace});
    EXPECT_FALSE(gReturnDialogShown);
}

// --- sub-menus ----------------------------------------------------------------

TEST_F(MenuConfirmTest, OpeningASubMenuUsesUpThePress)
{
    Build(false);
    ZGameObject* resolution = ChildOf(mOptions->mOwner, "Resolution");
    auto* option = AttachUninitialised<ProBut>(resolution);
    option->Update(); // finds its options menu
    gOptionsMenuShown = true;
    mOptions->mCursor = 2.5f;
    for (int pass = 0; pass < 10; ++pass)
        Pass({kScancodeReturn});
    // The first press makes option the active control. With Return still down, the later passes
    // must neither leave it nor hand the key to the pause menu.
    EXPECT_EQ(mOptions->mActiveControl, option);
    EXPECT_TRUE(gOptionsMenuShown);
    EXPECT_EQ(mOptionsItem->mActivations, 0);
}

// --- pointers kept across passes and missing parts ------------------------------

TEST_F(MenuConfirmTest, ItemDeletedUnderTheCursorIsNotActivated)
{
    Build(false);
    Pass();
    ASSERT_EQ(mPause->mSelectedItem, mResume->mOwner);
    // The menu still holds a pointer to this object from the pass before. The next pass has to
    // drop it and take OptionsItem, which has moved up to the cursor's place.
    gObjectManager.DestroyObject(mResume->mOwner);
    gObjectManager.FlushDeletions();
    mResume = nullptr;
    Pass({kScancodeReturn});
    EXPECT_NE(mPause->mSelectedItem, nullptr);
    EXPECT_EQ(mOptionsItem->mActivations, 1); // now first
}

TEST_F(MenuConfirmTest, EmptyMenusSelectNothing)
{
    MenuComp* menu = MakeMenu<MenuComp>("Empty", 0.0f);
    OptionsMenuComp* options = MakeMenu<OptionsMenuComp>("EmptyOptions", 0.0f);
    gOptionsMenuShown = true;
    Pass({kScancodeReturn});
    gOptionsMenuShown = false;
    Pass({kScancodeReturn});
    EXPECT_EQ(menu->mSelectedItem, nullptr);
    EXPECT_EQ(options->mSelectedItem, nullptr);
}

// A highlight archetype with the marker and no sprite.
constexpr const char* kHighlightArchetype = R"({
    "..Main": {
        ".name": "Spawned", "Orientation": 0.0, "Position": {"x": 0.0, "y": 0.0},
        "Scale": {"x": 1.0, "y": 1.0}, "Z-Order": 0.0, "children": null,
        "comps": [
            {".type": "TransformComp", "position": {"x": 0.0, "y": 0.0}, "rotation": 0.0,
             "scale": {"x": 1.0, "y": 1.0}},
            {".type": "Purple"}
        ]
    }
})";

TEST_F(MenuConfirmTest, MissingHighlightIsSpawnedOnceUnscaledThenPlaced)
{
    RegisterCreator<Purple>(*Factory::GetInstance());
    mScratch.Write("Data/Archtypes/Purple.json", kHighlightArchetype);
    mPause = MakeMenu<MenuComp>("Pause", 10.0f);
    mResume = AddItem(mPause->mOwner, "Resume", 0.0f, 3.0f, 10.0f);

    // Called directly to look between spawning and placing: the archetype asks for scale 1, yet
    // the world scale is still 0. The later passes reuse this highlight instead of spawning
    // another and move it to Resume's y of 3.
    mPause->CollectItems();
    mPause->UpdateMenu();
    const std::vector<ZGameObject*> spawned = FindAllWithComponent("Purple");
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0]->mParent, mSpace);
    EXPECT_FLOAT_EQ(spawned[0]->mTransform->mWorld.scaleX, 0.0f);
    EXPECT_FLOAT_EQ(spawned[0]->mTransform->mWorld.scaleY, 0.0f);

    Pass();
    Pass();
    EXPECT_EQ(FindAllWithComponent("Purple").size(), 1u);
    EXPECT_FLOAT_EQ(spawned[0]->mTransform->mLocal.positionY, 3.0f);
    EXPECT_FLOAT_EQ(spawned[0]->mTransform->mWorld.scaleX, 2.0f);
}

TEST_F(MenuConfirmTest, MenusWorkWithoutHighlightsOrItemParts)
{
    // No highlights and no archetypes to spawn them from; one item has
    // neither a sprite nor a script.
    mPause = MakeMenu<MenuComp>("Pause", 10.0f);
    // Added first, so the cursor starts on the bare child and the first Return has nothing to
    // activate. At 1.5 the next press reaches Resume.
    ChildOf(mPause->mOwner, "Bare");
    mResume = AddItem(mPause->mOwner, "Resume", 0.0f, 0.0f, 10.0f);
    mQuit = MakeMenu<QuitMenu>("QuitDialog", 30.0f);
    ChildOf(mQuit->mOwner, "Bare");
    mQuitNo =
        AddItem(mQuit->mOwner, "QuitNo", -1.0f, 0.0f, 31.0f, [] { gQuitDialogShown = false; });
    ZGameObject* spriteless = ChildOf(mSpace, "SpritelessHighlight");
    AttachUninitialised<Purple>(spriteless);

    Pass({kScancodeReturn});
    mKeys.Release(kScancodeReturn);
    mPause->mCursor = 1.5f;
    Pass({kScancodeReturn});
    EXPECT_EQ(mResume->mActivations, 1);
    Pass();
    EXPECT_FLOAT_EQ(spriteless->mTransform->mLocal.zOrder, 9.0f);

    mKeys.Release(kScancodeReturn);
    gQuitDialogShown = true;
    // Bare is the first child here, so 1.5 is No, where Build has Yes.
    mQuit->mCursor = 1.5f;
    Pass({kScancodeReturn});
    EXPECT_EQ(mQuitNo->mActivations, 1);
    EXPECT_FALSE(gQuitDialogShown);
}
} // namespace
