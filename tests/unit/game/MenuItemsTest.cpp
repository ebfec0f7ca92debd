/*
 * Exercises menu items one at a time and checks the global menu flags, the objects they spawn and
 * the faders they restart. MakerOf turns an item class into a maker, so tables can hold many kinds
 * side by side; a flag case writes a whole MenuFlagState, activates the item and compares the
 * whole state again. Spawning tests first write an archetype, then count or inspect what was made
 * from it. The how-to-play picture and the screens that spawn a fade are driven through Update,
 * with input or position set beforehand.
 */
#include "MenuItemsWorld.h"

#include "core/InputCodes.h"
#include "core/TransformComp.h"
#include "game/AnimatorMGR.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using ItemMaker = std::function<OptComp*(ZGameObject&)>;

// Wraps the making of a T so that tables can store it. T must derive from OptComp, or the downcast
// of what AddComponent returns would be invalid. The object owns the component; the pointer is
// borrowed.
template <class T> ItemMaker MakerOf()
{
    return [](ZGameObject& object)
    { return static_cast<OptComp*>(object.AddComponent(std::make_unique<T>())); };
}

struct FlagCase
{
    const char* item;
    ItemMaker make;
    MenuFlagState before;
    MenuFlagState after;
};

// The two starting points complement each other: from kAll a wrongly cleared flag shows up, from
// kNone a wrongly set one.
const MenuFlagState kNone = MenuFlagState::All(false);
const MenuFlagState kAll = MenuFlagState::All(true);

MenuFlagState With(MenuFlagState flags, bool MenuFlagState::*flag, bool value)
{
    flags.*flag = value;
    return flags;
}
} // namespace

class MenuItemsTest : public MenuItemsWorld
{
protected:
    OptComp* MakeItem(const ItemMaker& make, float x = 0.0f, float y = 0.0f)
    {
        ZGameObject* object = ChildOf(mSpace, "Item");
        object->mTransform->mLocal.positionX = x;
        object->mTransform->mLocal.positionY = y;
        return make(*object);
    }
};

TEST_F(MenuItemsTest, EachItemChangesExactlyItsFlags)
{
    MenuFlagState resumed = kAll;
    resumed.paused = resumed.pauseMenu = resumed.options = false;
    MenuFlagState restarted = kAll;
    restarted.paused = restarted.pauseMenu = false;
    MenuFlagState returnedYes = kAll;
    returnedYes.paused = returnedYes.options = returnedYes.returnDialog = false;
    // From all flags on, a flag that is set looks the same as one left alone. Starting from none
    // shows that the yes button turns the pause menu on itself.
    MenuFlagState returnedYesFromNone = kNone;
    returnedYesFromNone.pauseMenu = true;
    MenuFlagState exited = kNone;
    exited.quitDialog = true;

    const std::vector<FlagCase> cases = {
        {"ResumeGame", MakerOf<ResumeGame>(), kAll, resumed},
        {"StartGame", MakerOf<StartGame>(), kAll, resumed},
        {"RestartComp", MakerOf<RestartComp>(), kAll, restarted},
        {"ReturnMenu", MakerOf<ReturnMenu>(), kNone,
         With(kNone, &MenuFlagState::returnDialog, true)},
        {"ExitComp", MakerOf<ExitComp>(), With(kNone, &MenuFlagState::options, true), exited},
        {"OptionsButton opens", MakerOf<OptionsButton>(), kNone,
         With(kNone, &MenuFlagState::options, true)},
        {"OptionsButton closes", MakerOf<OptionsButton>(), kAll,
         With(kAll, &MenuFlagState::options, false)},
        {"HowToPlay opens", MakerOf<HowToPlay>(), kNone,
         With(kNone, &MenuFlagState::howToPlay, true)},
        {"HowToPlay stays open", MakerOf<HowToPlay>(), kAll, kAll},
        {"NoButton", MakerOf<NoButton>(), kAll, With(kAll, &MenuFlagState::quitDialog, false)},
        {"ReturningNoButton", MakerOf<ReturningNoButton>(), kAll,
         With(kAll, &MenuFlagState::returnDialog, false)},
        {"ReturningYesButton", MakerOf<ReturningYesButton>(), kAll, returnedYes},
        {"ReturningYesButton from none", MakerOf<ReturningYesButton>(), kNone, returnedYesFromNone},
        {"Credits", MakerOf<Credits>(), kAll, kAll},
        {"Purple", MakerOf<Purple>(), kAll, kAll},
        {"Purple5", MakerOf<Purple5>(), kNone, kNone},
        {"HowToPlayImage", MakerOf<HowToPlayImage>(), kAll, kAll},
    };
    for (const FlagCase& c : cases)
    {
        // No archetype is written in this test, so items that would spawn a fader change flags
        // alone. The whole state is rewritten for each case, so none inherits the result of the
        // one before.
        SCOPED_TRACE(c.item);
        c.before.Write();
        MakeItem(c.make)->Activate();
        EXPECT_EQ(MenuFlagState::Read(), c.after);
    }
}

TEST_F(MenuItemsTest, FaderSpawnCoversTheScreenAtTheItemAndSortsTheSpace)
{
    struct SpawnCase
    {
        const char* archetype;
        ItemMaker make;
    };
    const std::vector<SpawnCase> cases = {
        {"FaderToControls.json", MakerOf<StartGame>()},
        {"FaderToCredits.json", MakerOf<Credits>()},
        {"FaderToManu.json", MakerOf<ReturningYesButton>()},
    };
    for (const SpawnCase& c : cases)
    {
        SCOPED_TRACE(c.archetype);
        // Reset takes the old space with it, so a new one is made. It has no camera, which leaves
        // three children to count below.
        Reset();
        mSpace = NewSpace("Main");
        WriteArchetype(c.archetype, ArchetypeText("Spawned"));
        // Added before the item but with the highest z order. The children must end up as 7, 50,
        // 60, which the order of adding alone would not give.
        ChildOf(mSpace, "Above")->mTransform->mLocal.zOrder = 60.0f;
        OptComp* item = MakeItem(c.make, 3.0f, -2.0f);
        item->mOwner->mTransform->mLocal.zOrder = 7.0f;
        item->mOwner->mTransform->mWorld.positionX = 99.0f; // the local place counts

        item->Activate();

        ASSERT_EQ(CountNamed("Spawned"), 1u);
        const TransformComp& t = *Named("Spawned")->mTransform;
        // Both blocks are checked because the spawn has to fill in the world place itself; no
        // transform update runs here.
        for (const Transform* block : {&t.mLocal, &t.mWorld})
        {
            EXPECT_EQ(block->zOrder, 50.0f);
            EXPECT_EQ(block->positionX, 3.0f);
            EXPECT_EQ(block->positionY, -2.0f);
            EXPECT_EQ(block->scaleX, 800.0f);
            EXPECT_EQ(block->scaleY, 400.0f);
        }
        ASSERT_EQ(mSpace->mChildren.size(), 3u);
        EXPECT_EQ(mSpace->mChildren[0], item->mOwner);
        EXPECT_EQ(mSpace->mChildren[1], Named("Spawned"));
        EXPECT_EQ(mSpace->mChildren[2]->mName, "Above");
    }
}

TEST_F(MenuItemsTest, MissingFaderArchetypeSpawnsNothingAndFlagsStillChange)
{
    MenuFlagState::All(true).Write();
    MakeItem(MakerOf<StartGame>())->Activate();
    EXPECT_FALSE(gPauseMenuShown);
    MakeItem(MakerOf<ReturningYesButton>())->Activate();
    EXPECT_FALSE(gReturnDialogShown);
    MakeItem(MakerOf<Credits>())->Activate();
    EXPECT_EQ(mSpace->mChildren.size(), 4u); // the camera and the three items
}

TEST_F(MenuItemsTest, RestartRestartsOnlyTheFirstTaggedFader)
{
    Fader* first = Make<Fader>("Restart");
    Fader* second = Make<Fader>("Other");
    // Equal timers away from zero make a restart visible: the first fader goes back to 0 and runs,
    // while the second keeps 1.25.
    first->mTimer = second->mTimer = 1.25f;
    MenuFlagState::All(true).Write();

    MakeItem(MakerOf<RestartComp>())->Activate();

    EXPECT_TRUE(first->mRunning);
    EXPECT_EQ(first->mTimer, 0.0f);
    EXPECT_FALSE(second->mRunning);
    EXPECT_EQ(second->mTimer, 1.25f);
    EXPECT_FALSE(gPaused);
    EXPECT_FALSE(gPauseMenuShown);
    EXPECT_TRUE(gOptionsMenuShown);
}

TEST_F(MenuItemsTest, RestartWithoutAFaderOnlyUnpauses)
{
    for (const bool tagOnly : {false, true})
    {
        SCOPED_TRACE(tagOnly ? "tag without Fader" : "no tagged object");
        if (tagOnly)
            ChildOf(mSpace, "Stripped")->mTags.push_back("Fader"); // "Remove Fader" keeps it
        // In the first round this is the first tagged object, so it is started. In the second,
        // Stripped comes before it with the tag but no Fader, and the search goes no further.
        Fader* later = Make<Fader>("Later");
        gPaused = gPauseMenuShown = true;

        MakeItem(MakerOf<RestartComp>())->Activate();

        EXPECT_FALSE(gPaused);
        EXPECT_FALSE(gPauseMenuShown);
        // Only the first tagged object counts: a later Fader is not started.
        EXPECT_EQ(later->mRunning, !tagOnly);
        // Without this, the Fader of the first round would still come before Stripped in the
        // second and be the one found. It also leaves later dangling, so the checks come first.
        Reset();
        mSpace = NewSpace("Main");
    }
}

TEST_F(MenuItemsTest, YesButtonEndsTheProcessAtOnceWithStatus255)
{
    OptComp* yes = MakeItem(MakerOf<YesButton>());
    // EXPECT_EXIT runs the call in a child process, so the test run goes on after the exit. Were
    // Activate to return, the test would fail.
    EXPECT_EXIT(yes->Activate(), ::testing::ExitedWithCode(255), "");
}

TEST_F(MenuItemsTest, Purple3HidesItsSpriteOnlyWhileTheOptionsAreClosed)
{
    Purple3* marker = Make<Purple3>("SubHighlight");
    Renderable* sprite = marker->mOwner->GetComponent<Renderable>();
    gOptionsMenuShown = true;
    marker->Update();
    EXPECT_TRUE(sprite->mVisible);
    gOptionsMenuShown = false;
    marker->Update();
    EXPECT_FALSE(sprite->mVisible);

    Make<Purple3>("Bare", false)->Update(); // no sprite: nothing to hide
}

class HowToPlayImageTest : public MenuItemsTest
{
protected:
    void SetUp() override
    {
        MenuItemsTest::SetUp();
        mImage = Make<HowToPlayImage>("Picture");
        mSprite = mImage->mOwner->GetExactComponent<Renderable>();
    }
    HowToPlayImage* mImage = nullptr;
    Renderable* mSprite = nullptr;
};

TEST_F(HowToPlayImageTest, RunsFromTheAlwaysListUntilShutDown)
{
    std::list<Animator*>& always = AnimatorMGR::GetInstance()->mAlwaysList;
    // Counting also catches a double entry. The list holds plain pointers, so an image that stayed
    // in it after Shutdown could be ticked once destroyed.
    EXPECT_EQ(std::count(always.begin(), always.end(), mImage), 1);
    gPaused = true;
    gHowToPlayShown = true;
    AnimatorMGR::GetInstance()->TickAlways();
    EXPECT_TRUE(mSprite->mVisible);
    mImage->Shutdown();
    EXPECT_EQ(std::count(always.begin(), always.end(), mImage), 0);
}

TEST_F(HowToPlayImageTest, EachClosingInputClosesThePictureAndIsUsedUp)
{
    InputManager& input = *InputManager::GetInstance();
    const int keys[] = {kScancodeReturn, kScancodeEscape};
    for (const int key : keys)
    {
        SCOPED_TRACE(key);
        gHowToPlayShown = true;
        mKeyboard.Press(key);
        mImage->Update();
        EXPECT_FALSE(gHowToPlayShown);
        EXPECT_FALSE(mSprite->mVisible);
        // Return is marked as not down after either key, so the menus do not confirm with it.
        // After Return the held flag stays set, which keeps a key still down from looking new;
        // after Escape it is false, since Return was not pressed.
        EXPECT_FALSE(input.mKeyDown[kScancodeReturn]);
        // The menu beneath must not see the closing Return as a new press.
        EXPECT_FALSE(input.KeyTriggered(kScancodeReturn));
        EXPECT_EQ(input.mKeyHeld[kScancodeReturn], key == kScancodeReturn);
        mKeyboard.Release(key);
    }

    gHowToPlayShown = true;
    input.mButtons[kPadButtonA] = true;
    mImage->Update();
    EXPECT_FALSE(gHowToPlayShown);
    // A is used up in the same way: cleared now, but recorded as down before. The input manager is
    // shared, so the record is reset by hand at the end.
    EXPECT_FALSE(input.mButtons[kPadButtonA]);
    EXPECT_TRUE(input.mPrevButtons[kPadButtonA]);
    input.mPrevButtons[kPadButtonA] = false;
}

TEST_F(HowToPlayImageTest, StaysWithoutAnInputAndLeavesInputsAloneWhileClosed)
{
    InputManager& input = *InputManager::GetInstance();
    gHowToPlayShown = true;
    mImage->Update();
    EXPECT_TRUE(gHowToPlayShown);
    EXPECT_TRUE(mSprite->mVisible);

    gHowToPlayShown = false;
    // A closed picture must not take the key, or the menus would miss their Return.
    mKeyboard.Press(kScancodeReturn);
    mImage->Update();
    EXPECT_FALSE(mSprite->mVisible);
    EXPECT_TRUE(input.mKeyDown[kScancodeReturn]);
    EXPECT_TRUE(input.KeyTriggered(kScancodeReturn));
}

TEST_F(HowToPlayImageTest, APictureWithoutASpriteStillCloses)
{
    HowToPlayImage* bare = Make<HowToPlayImage>("Bare", false);
    gHowToPlayShown = true;
    mKeyboard.Press(kScancodeEscape);
    bare->Update();
    EXPECT_FALSE(gHowToPlayShown);
    bare->Shutdown();
}

TEST_F(MenuItemsTest, PressASpawnsTheFadeOnEveryStepFromThePressOn)
{
    WriteArchetype("FederToTutorial.json", ArchetypeText("ToTutorial"));
    for (const int key : {kScancodeReturn, kScancodeSpace})
    {
        SCOPED_TRACE(key);
        PressA* screen = Make<PressA>("Controls", false);
        screen->Update();
        EXPECT_EQ(CountNamed("ToTutorial"), 0u);
        mKeyboard.Press(key);
        screen->Update();
        mKeyboard.Release(key);
        // The press is remembered after the key is let go: one spawn on the step of the press and
        // one on each of the two after it make 3. Nothing stops the repeats.
        screen->Update();
        screen->Update();
        EXPECT_TRUE(screen->mPressed);
        EXPECT_EQ(CountNamed("ToTutorial"), 3u);
        Reset();
        mSpace = NewSpace("Main");
    }
}

TEST_F(MenuItemsTest, BackToMenuCredSpawnsOnEveryStepAbove280)
{
    WriteArchetype("FaderToManu.json", ArchetypeText("ToMenu"));
    BackToMenuCred* credits = Make<BackToMenuCred>("Credits", false);
    Transform& world = credits->mOwner->mTransform->mWorld;
    world.positionY = 280.0f;
    credits->Update();
    EXPECT_EQ(CountNamed("ToMenu"), 0u);
    // The limit itself does not count: 280.0 gave nothing, while 280.5 gives one spawn per step,
    // so 2. Nothing is remembered between steps, so at a world y of 0 the count stays at 2.
    world.positionY = 280.5f;
    credits->Update();
    credits->Update();
    EXPECT_EQ(CountNamed("ToMenu"), 2u);
    credits->mOwner->mTransform->mLocal.positionY = 500.0f; // the world y is what counts
    world.positionY = 0.0f;
    credits->Update();
    EXPECT_EQ(CountNamed("ToMenu"), 2u);
}
