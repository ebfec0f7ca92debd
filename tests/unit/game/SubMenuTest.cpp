/*
 * Checks the options sub-menus: a ProBut that lets the player choose among its child entries, and
 * a SoundSlider that changes a volume level. An option must run Update first to find its menu;
 * Activate then makes it the menu's active control, and each UpdateActive pass reads input, moves
 * the cursor, places the highlight and handles confirm and back. The slider fixture builds on the
 * sub-menu fixture and adds a bar and a spawned knob. Input, the volume levels and the
 * swap-interval hook are shared by the process, so the tests set or restore what they depend on.
 */
#include "MenuItemsWorld.h"

#include "core/TransformComp.h"
#include "core/WorldQueries.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Global because the hook is a plain function pointer and can't carry a test's own data.
std::vector<int> gSwapCalls;
int RecordSwap(int interval)
{
    gSwapCalls.push_back(interval);
    return 0;
}

// Writes only the local transform; world places follow once UpdateAllTransforms has run.
void Place(ZGameObject* object, float x, float y, float z = 0.0f)
{
    object->mTransform->mLocal.positionX = x;
    object->mTransform->mLocal.positionY = y;
    object->mTransform->mLocal.zOrder = z;
}
} // namespace

// An options menu at (100, 0) whose option "Resolution" at (5, 2) has three
// entries at (1, 0), (2, 0) and (3, 0); the sub-menu highlight spawns from a
// scratch "Purple3.json".
class SubMenuTest : public MenuItemsWorld
{
protected:
    void SetUp() override
    {
        MenuItemsWorld::SetUp();
        WriteArchetype("Purple3.json", ArchetypeText("SubHighlight", true, "Purple3"));
        mOptions = ChildOf(mSpace, "Options");
        Place(mOptions, 100.0f, 0.0f);
        // The object owns the component, so mMenu is only a borrowed pointer, valid while the
        // component stays attached.
        mMenu = static_cast<OptionsMenuComp*>(
            mOptions->AddComponent(std::make_unique<OptionsMenuComp>()));
        ZGameObject* option = ChildOf(mOptions, "Resolution");
        Place(option, 5.0f, 2.0f);
        mOption = static_cast<ProBut*>(option->AddComponent(std::make_unique<ProBut>()));
        for (int i = 1; i <= 3; ++i)
        {
            ZGameObject* entry = ChildOf(option, "Entry" + std::to_string(i));
            // Depth 4 leaves room to see the highlight placed one behind, at 3. The scale of 2 set
            // next shows whether the highlight copies the entry's width.
            Place(entry, static_cast<float>(i), 0.0f, 4.0f);
            entry->mTransform->mLocal.scaleX = 2.0f;
            mEntries.push_back(entry);
        }
        // Routes swap-interval changes into gSwapCalls, so the tests can count them without
        // touching a real display.
        VsyncOnOff::SwapInterval() = &RecordSwap;
        gSwapCalls.clear();
        UpdateAllTransforms();
    }
    void TearDown() override
    {
        // The hook outlives the fixture, so leaving it set would carry the recorder into later
        // tests.
        VsyncOnOff::SwapInterval() = nullptr;
        MenuItemsWorld::TearDown();
    }

    void Open()
    {
        // Update has to come first, because it looks up the menu that Activate reports to.
        mOption->Update();
        mOption->Activate();
        // A failed ASSERT here leaves only this helper, not the calling test.
        ASSERT_EQ(mMenu->mActiveControl, mOption);
    }

    OptionsMenuComp* mMenu = nullptr;
    ZGameObject* mOptions = nullptr;
    ProBut* mOption = nullptr;
    std::vector<ZGameObject*> mEntries;
};

TEST_F(SubMenuTest, ActivateBeforeTheMenuIsFoundDoesNothing)
{
    mKeyboard.Press(SDL_SCANCODE_RETURN);
    mOption->Activate();
    EXPECT_EQ(mMenu->mActiveControl, nullptr);
    // Nothing was opened, so the key press is left for others.
    EXPECT_TRUE(InputManager::GetInstance()->mKeyDown[SDL_SCANCODE_RETURN]);
}

TEST_F(SubMenuTest, ActivateOpensTheSubMenuAndUsesUpTheConfirm)
{
    InputManager& input = *InputManager::GetInstance();
    mKeyboard.Press(SDL_SCANCODE_RETURN);
    input.mButtons[0] = true;
    Open();
    EXPECT_FALSE(input.mKeyDown[SDL_SCANCODE_RETURN]);
    // The key is made to look released and the button is moved into mPrevButtons, so the press
    // that opened the sub-menu can't also confirm its first entry.
    EXPECT_TRUE(input.mKeyReleased[SDL_SCANCODE_RETURN]);
    EXPECT_FALSE(input.mButtons[0]);
    EXPECT_TRUE(input.mPrevButtons[0]);
    // Clears by hand what the test left in the shared input manager.
    input.mPrevButtons[0] = false;
}

TEST_F(SubMenuTest, AMenuTheEditorRemovedIsNeverTold)
{
    mOption->Update();
    // The removal hands ownership to the test, so the reset below really frees the menu while the
    // option still remembers its address.
    std::unique_ptr<IComp> removed = mOptions->RemoveComponent(mMenu);
    removed->Shutdown();
    removed.reset(); // mMenu now dangles inside the option
    mOption->Activate();
    mOption->UpdateActive(); // a back press must not reach the freed menu
    mKeyboard.Press(SDL_SCANCODE_BACKSPACE);
    mOption->UpdateActive();
    // Drops the fixture's own pointer to the freed menu.
    mMenu = nullptr;
}

TEST_F(SubMenuTest, HighlightSitsOnTheEntrysWorldPlaceJustBehindIt)
{
    Open();
    mOption->UpdateActive();
    ASSERT_EQ(mOption->mSelectedOption, mEntries[0]);
    ZGameObject* highlight = FindWithComponent("Purple3");
    ASSERT_NE(highlight, nullptr);
    // Expected x is 100 + 5 + 1 = 106, the sum of menu, option and entry; y is 0 + 2 + 0 = 2. The
    // depth is the entry's 4 less 1.
    const Transform& local = highlight->mTransform->mLocal;
    // The entry's world place, not shifted by the option's place in its menu.
    EXPECT_EQ(local.positionX, 106.0f);
    EXPECT_EQ(local.positionY, 2.0f);
    EXPECT_EQ(local.scaleX, 2.0f);
    EXPECT_EQ(local.zOrder, 3.0f);
    ASSERT_NE(highlight->GetComponent<Renderable>(), nullptr);
    EXPECT_TRUE(highlight->GetComponent<Renderable>()->mVisible);

    mOption->UpdateActive(); // found again, not spawned twice
    EXPECT_EQ(FindAllWithComponent("Purple3").size(), 1u);
}

TEST_F(SubMenuTest, HeldDirectionMovesFiveEntriesASecondAndWraps)
{
    // At five entries a second, a pass of 0.25 s adds 1.25, and the whole part of the cursor is
    // the entry. Two passes give 2.5, entry 2; the third would give 3.75, past the end, and
    // restarts at 0 instead of keeping the excess 0.75. Going left from 0 lands on 2.92, still
    // inside the last of three entries.
    struct Case
    {
        bool axisY;
        int key;
        int passes;
        float cursor;
        int entry;
    };
    // 0.25 s passes move 1.25 entries.
    const std::vector<Case> cases = {
        {false, SDL_SCANCODE_RIGHT, 1, 1.25f, 1}, {false, SDL_SCANCODE_RIGHT, 2, 2.5f, 2},
        {false, SDL_SCANCODE_RIGHT, 3, 0.0f, 0},  {false, SDL_SCANCODE_LEFT, 1, 2.92f, 2},
        {true, SDL_SCANCODE_DOWN, 1, 1.25f, 1},   {true, SDL_SCANCODE_RIGHT, 1, 0.0f, 0},
        {false, SDL_SCANCODE_DOWN, 1, 0.0f, 0},   {true, SDL_SCANCODE_UP, 1, 2.92f, 2},
    };
    InputManager& input = *InputManager::GetInstance();
    Open();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.key << " axisY " << c.axisY << " x" << c.passes);
        // mAxisY decides which pair of keys counts: with it set, right does nothing, and without
        // it, down does nothing.
        mOption->mAxisY = c.axisY;
        // Each case starts from 0, so none depends on where the one before stopped.
        mOption->mCursor = 0.0f;
        input.mKeyHeld[static_cast<std::size_t>(c.key)] = true;
        for (int i = 0; i < c.passes; ++i)
            mOption->UpdateActive();
        input.mKeyHeld[static_cast<std::size_t>(c.key)] = false;
        EXPECT_FLOAT_EQ(mOption->mCursor, c.cursor);
        EXPECT_EQ(mOption->mSelectedOption, mEntries[static_cast<std::size_t>(c.entry)]);
    }
}

TEST_F(SubMenuTest, ACursorLeftFromALongerListSelectsInsideThisOne)
{
    Open();
    mOption->mCursor = 2.5f;
    // With the list emptied, the next pass gathers the entries afresh from the option's children.
    mOption->mOptions.clear();
    mEntries.back()->SetParent(mSpace); // two entries left
    mOption->UpdateActive();
    // 2.5 lies beyond two entries, so the cursor goes back to the start before it is used as an
    // index.
    EXPECT_EQ(mOption->mCursor, 0.0f);
    EXPECT_EQ(mOption->mSelectedOption, mEntries[0]);
}

TEST_F(SubMenuTest, ConfirmActivatesTheEntryOnceAndBackClosesTheSubMenu)
{
    InputManager& input = *InputManager::GetInstance();
    mEntries[0]->AddComponent(std::make_unique<VsyncOnOff>());
    Open();
    mKeyboard.Press(SDL_SCANCODE_RETURN);
    mOption->UpdateActive();
    // A second pass on the same press must not fire the entry again, so only one call is recorded.
    mOption->UpdateActive();
    EXPECT_EQ(gSwapCalls, std::vector<int>{0});
    EXPECT_FALSE(input.mKeyDown[SDL_SCANCODE_RETURN]);

    mKeyboard.Press(SDL_SCANCODE_BACKSPACE);
    mOption->UpdateActive();
    EXPECT_EQ(mMenu->mActiveControl, nullptr);
    EXPECT_FALSE(input.mKeyDown[SDL_SCANCODE_BACKSPACE]);
    EXPECT_TRUE(input.mKeyReleased[SDL_SCANCODE_BACKSPACE]);
    // The highlight is hidden, not destroyed, when the sub-menu closes.
    EXPECT_FALSE(FindWithComponent("Purple3")->GetComponent<Renderable>()->mVisible);
}

TEST_F(SubMenuTest, AConfirmThatClosesAMenuIsUsedUp)
{
    InputManager& input = *InputManager::GetInstance();
    mEntries[0]->AddComponent(std::make_unique<OptionsButton>());
    mEntries[1]->AddComponent(std::make_unique<VsyncOnOff>());
    for (const bool closes : {true, false})
    {
        SCOPED_TRACE(closes ? "closes the options" : "changes no flag");
        // Set again in each round, since the first round's entry turns it off.
        gOptionsMenuShown = true;
        // Cursor 0 selects the entry with OptionsButton, which closes the options; cursor 1
        // selects VsyncOnOff, which leaves the flag alone.
        mOption->mCursor = closes ? 0.0f : 1.0f;
        Open();
        mKeyboard.Press(SDL_SCANCODE_RETURN);
        mOption->UpdateActive();
        EXPECT_EQ(gOptionsMenuShown, !closes);
        // Held: the pause menu beneath does not see the press as a new one;
        // a press that changed no flag stays for whoever asks next.
        EXPECT_EQ(input.mKeyHeld[SDL_SCANCODE_RETURN], closes);
        EXPECT_EQ(input.KeyTriggered(SDL_SCANCODE_RETURN), !closes);
        // Lets go of the key so that the second round starts with a fresh press.
        mKeyboard.Release(SDL_SCANCODE_RETURN);
    }
}

TEST_F(SubMenuTest, EntriesWithoutAScriptAndAMissingHighlightAreSkipped)
{
    // Without its archetype file the highlight can't be spawned; selection, confirm and back must
    // work all the same.
    std::filesystem::remove(mScratch.Path() / "Data/Archtypes/Purple3.json");
    Open();
    mKeyboard.Press(SDL_SCANCODE_RETURN);
    mOption->UpdateActive();
    EXPECT_EQ(mOption->mSelectedOption, mEntries[0]);
    EXPECT_EQ(FindWithComponent("Purple3"), nullptr);
    mKeyboard.Press(SDL_SCANCODE_BACKSPACE);
    mOption->UpdateActive();
    EXPECT_EQ(mMenu->mActiveControl, nullptr);
}

TEST_F(SubMenuTest, AnOptionWithoutEntriesSelectsNothing)
{
    // Walks the fixture's own list, because SetParent changes the option's list of children.
    for (ZGameObject* entry : mEntries)
        entry->SetParent(mSpace);
    Open();
    mOption->UpdateActive();
    EXPECT_EQ(mOption->mSelectedOption, nullptr);
    EXPECT_EQ(FindWithComponent("Purple3"), nullptr);
}

TEST_F(SubMenuTest, AxisYIsReadAndWrittenAsABoolean)
{
    nlohmann::json out;
    mOption->mAxisY = true;
    mOption->ToJson(out);
    EXPECT_EQ(out, (nlohmann::json{{"axisy", true}}));
    ProBut read;
    read.FromJson(nlohmann::json{{"axisy", true}});
    EXPECT_TRUE(read.mAxisY);
    // The number 1 is not taken as true; a value of another type throws.
    EXPECT_THROW(read.FromJson(nlohmann::json{{"axisy", 1}}), nlohmann::json::type_error);
}

// A music slider in the options menu with a bar 8 wide at (20, 4); its knob
// spawns from a scratch "Slicer.json".
class SoundSliderTest : public SubMenuTest
{
protected:
    void SetUp() override
    {
        // The base fixture must run first, as it creates the menu that the slider is placed under.
        SubMenuTest::SetUp();
        WriteArchetype("Slicer.json", ArchetypeText("Knob", true));
        mMusic = MakeSlider("Music", true);
        UpdateAllTransforms();
    }

    SoundSlider* MakeSlider(const std::string& name, bool music, bool withBar = true)
    {
        ZGameObject* owner = ChildOf(mOptions, name);
        if (withBar)
        {
            ZGameObject* bar = ChildOf(owner, "Bar");
            // The slider's object stays at its menu's place, x 100, so -80 puts the bar at world x
            // 20.
            Place(bar, -80.0f, 4.0f, 3.0f);
            bar->mTransform->mLocal.scaleX = 8.0f;
            bar->AddComponent(std::make_unique<Renderable>());
        }
        auto* slider =
            static_cast<SoundSlider*>(owner->AddComponent(std::make_unique<SoundSlider>()));
        // Chooses the level the slider drives: gMusicVolume when true, gEffectsVolume when false.
        slider->mMusic = music;
        return slider;
    }

    // Holds `key` for `passes` passes of 0.25 s of the open sub-menu.
    void Hold(SoundSlider* slider, int key, int passes)
    {
        mKeyboard.Press(key);
        for (int i = 0; i < passes; ++i)
            slider->UpdateActive();
        // Released again so that one hold doesn't run on into the next.
        mKeyboard.Release(key);
    }

    SoundSlider* mMusic = nullptr;
};

TEST_F(SoundSliderTest, IsFoundThroughTheProButLookupOnly)
{
    // The game's registration order made "ProBut" as SoundSlider's parent.
    if (GetTypeRecord<ProBut>()->parent != nullptr)
        GTEST_SKIP() << "ProBut's record was made before SoundSlider's in this process";
    // The lookup climbs the type records: SoundSlider leads to ProBut, whose record has no parent
    // here, so OptComp is never reached.
    EXPECT_EQ(mMusic->mOwner->GetComponent<OptComp>(), nullptr);
    EXPECT_EQ(mMusic->mOwner->GetComponent<ProBut>(), mMusic);
}

TEST_F(SoundSliderTest, UpdateSpawnsOneKnobAndPlacesItOnTheBar)
{
    gOptionsMenuShown = true;
    mMusic->Update();
    // The second Update must find the knob already there and not spawn another.
    mMusic->Update();
    ASSERT_EQ(CountNamed("Knob"), 1u);
    ZGameObject* knob = Named("Knob");
    EXPECT_EQ(mMusic->mKnob, knob);
    EXPECT_EQ(mMusic->mMenu, mMenu);
    const Transform& local = knob->mTransform->mLocal;
    // The starting level of 50 puts the knob on the bar's centre.
    EXPECT_EQ(local.positionX, 20.0f);
    EXPECT_EQ(local.positionY, 4.0f);
    EXPECT_EQ(local.zOrder, 15.0f);
    EXPECT_EQ(local.scaleX, 0.4f);
    EXPECT_EQ(local.scaleY, 2.0f);
    EXPECT_TRUE(knob->GetExactComponent<Renderable>()->mVisible);
    ZGameObject* bar = mMusic->mOwner->mChildren.front();
    // Update also lifts the bar from the depth of 3 it was given to the knob's 15.
    EXPECT_EQ(bar->mTransform->mLocal.zOrder, 15.0f);

    // The flag alone hides both knob and bar; neither is removed.
    gOptionsMenuShown = false;
    mMusic->Update();
    EXPECT_FALSE(knob->GetExactComponent<Renderable>()->mVisible);
    EXPECT_FALSE(bar->GetExactComponent<Renderable>()->mVisible);
}

TEST_F(SoundSliderTest, KnobEndsLieHalfTheBarToEitherSide)
{
    mMusic->Update();
    ZGameObject& knob = *mMusic->mKnob;
    // The bar is 8 wide around x 20, so x = 20 + (value / 100 - 0.5) * 8: 0 gives 16, 50 gives 20
    // and 100 gives 24.
    for (const auto& [value, x] : {std::pair{0.0f, 16.0f}, {50.0f, 20.0f}, {100.0f, 24.0f}})
    {
        mMusic->mValue = value;
        mMusic->PlaceKnob(knob);
        EXPECT_EQ(knob.mTransform->mLocal.positionX, x) << value;
    }
}

TEST_F(SoundSliderTest, OneSecondOfRightRaisesTheLevelFrom50To70)
{
    SoundSlider* effects = MakeSlider("Effects", false);
    mMusic->Update();
    effects->Update();
    // The level moves by 20 a second, 5 for each pass of 0.25 s, so four passes take it from 50 to
    // 70. The knob follows to 20 + 0.2 * 8 = 21.6.
    Hold(mMusic, SDL_SCANCODE_RIGHT, 4);
    EXPECT_EQ(mMusic->mValue, 70.0f);
    EXPECT_EQ(gMusicVolume, 70.0f);
    EXPECT_EQ(gEffectsVolume, 50.0f);
    EXPECT_FLOAT_EQ(mMusic->mKnob->mTransform->mLocal.positionX, 21.6f);

    Hold(effects, SDL_SCANCODE_LEFT, 4);
    EXPECT_EQ(gEffectsVolume, 30.0f);
    // Each slider writes only its own level, so the music stays at 70 while the effects drop.
    EXPECT_EQ(gMusicVolume, 70.0f);
}

TEST_F(SoundSliderTest, TheLevelStaysWithin0To100)
{
    struct Case
    {
        float start;
        int key;
        float end;
    };
    // Four passes are worth 20, so 95 would reach 115 and 5 would reach -15 without the limits.
    for (const Case& c :
         {Case{95.0f, SDL_SCANCODE_RIGHT, 100.0f}, Case{5.0f, SDL_SCANCODE_LEFT, 0.0f},
          Case{100.0f, SDL_SCANCODE_RIGHT, 100.0f}})
    {
        mMusic->mValue = c.start;
        Hold(mMusic, c.key, 4);
        EXPECT_EQ(gMusicVolume, c.end) << c.start;
    }
}

TEST_F(SoundSliderTest, BackClosesTheSubMenuAndLeavesBackspaceDown)
{
    mMusic->Update();
    mMusic->Activate();
    ASSERT_EQ(mMenu->mActiveControl, mMusic);
    mKeyboard.Press(SDL_SCANCODE_BACKSPACE);
    mMusic->UpdateActive();
    EXPECT_EQ(mMenu->mActiveControl, nullptr);
    // The slider leaves the key down, whereas a plain ProBut uses up the back press.
    EXPECT_TRUE(InputManager::GetInstance()->mKeyDown[SDL_SCANCODE_BACKSPACE]);
}

TEST_F(SoundSliderTest, MissingPartsAreSkippedAndTheLevelStillChanges)
{
    std::filesystem::remove(mScratch.Path() / "Data/Archtypes/Slicer.json");
    SoundSlider* bare = MakeSlider("NoBar", true, false);
    bare->Update();
    EXPECT_EQ(bare->mKnob, nullptr);
    // One pass adds 5 to the 50, even with neither bar nor knob to show it.
    Hold(bare, SDL_SCANCODE_RIGHT, 1);
    EXPECT_EQ(gMusicVolume, 55.0f);

    // A knob without a sprite still moves.
    WriteArchetype("Slicer.json", ArchetypeText("Knob"));
    mMusic->Update();
    ASSERT_NE(mMusic->mKnob, nullptr);
    // This slider picks up the shared level of 55 that the bare one left: 20 + 0.05 * 8 = 20.4.
    EXPECT_FLOAT_EQ(mMusic->mKnob->mTransform->mLocal.positionX, 20.4f);
}

TEST_F(SoundSliderTest, AKnobTheEditorDeletedIsReplaced)
{
    mMusic->Update();
    gObjectManager.DestroyObject(mMusic->mKnob);
    // DestroyObject only queues the knob; the flush deletes it, and mKnob is then stale.
    gObjectManager.FlushDeletions();
    // LiveKnob reports null for a deleted knob, so callers go through it rather than trusting
    // mKnob.
    EXPECT_EQ(mMusic->LiveKnob(), nullptr);
    Hold(mMusic, SDL_SCANCODE_RIGHT, 1); // nothing to place
    // Spawning belongs to Update; the UpdateActive pass above only skips the missing knob.
    mMusic->Update();
    EXPECT_EQ(CountNamed("Knob"), 1u);
    EXPECT_EQ(mMusic->LiveKnob(), Named("Knob"));
}

TEST_F(SoundSliderTest, OnlyMusicIsReadAndWritten)
{
    nlohmann::json out;
    mMusic->ToJson(out);
    EXPECT_EQ(out, (nlohmann::json{{"Music", true}}));
    SoundSlider read;
    read.FromJson(nlohmann::json{{"Music", true}, {"axisy", true}});
    EXPECT_TRUE(read.mMusic);
    // The axisy key is ignored on reading, though the ProBut underneath has that field.
    EXPECT_FALSE(read.mAxisY);
    // A missing "Music" and a number in its place must both fail with a type error instead of
    // falling back to a default.
    for (const nlohmann::json& in : {nlohmann::json::object(), nlohmann::json{{"Music", 1}}})
    {
        try
        {
            read.FromJson(in);
            ADD_FAILURE() << in;
        }
        catch (const nlohmann::json::type_error& error)
        {
            // Matches the message only up to the type that was found, as that part differs between
            // the two inputs.
            EXPECT_NE(std::string(error.what()).find("type must be boolean, but is "),
                      std::string::npos);
        }
    }
}
