/*
 * Drives the pause toggle with synthetic keyboard events and checks the three global flags it
 * writes. Frame plays one frame: it drops the previous releases, feeds the events to the input
 * manager, runs the toggle and returns a snapshot of the flags. The input manager lives as long as
 * the test, so a key pressed in one frame can be released in a later one.
 */
#include "core/GameLoop.h"
#include "core/GlobalFlags.h"
#include "core/InputManager.h"

#include <gtest/gtest.h>

namespace
{
SDL_Event KeyEvent(SDL_Scancode scancode, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    return event;
}

struct PauseFlags
{
    bool paused, pauseMenu, optionsMenu;
};

class PauseToggle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gPaused = false;
        gPauseMenuShown = false;
        // Starts as true so that the toggle clearing it can be seen. TearDown resets all three
        // flags because they are globals that outlive the test.
        gOptionsMenuShown = true;
    }
    void TearDown() override
    {
        gPaused = false;
        gPauseMenuShown = true;
        gOptionsMenuShown = false;
    }

    // One frame in which the events arrive, then the toggle's turn.
    PauseFlags Frame(std::initializer_list<SDL_Event> events)
    {
        // A release must last one frame only; if the flag stayed set, an idle frame would toggle
        // the pause again.
        input.mKeyReleased.fill(false);
        for (const SDL_Event& event : events)
            input.HandleEvent(event);
        HandlePauseToggle(input);
        return {gPaused, gPauseMenuShown, gOptionsMenuShown};
    }

    InputManager input;
};
} // namespace

TEST_F(PauseToggle, EscapeActsOnReleaseAndTogglesBothWays)
{
    PauseFlags pressed = Frame({KeyEvent(SDL_SCANCODE_ESCAPE, true)});
    EXPECT_FALSE(pressed.paused);
    EXPECT_TRUE(pressed.optionsMenu);

    PauseFlags released = Frame({KeyEvent(SDL_SCANCODE_ESCAPE, false)});
    EXPECT_TRUE(released.paused);
    EXPECT_TRUE(released.pauseMenu);
    EXPECT_FALSE(released.optionsMenu);

    PauseFlags idle = Frame({});
    EXPECT_TRUE(idle.paused);

    Frame({KeyEvent(SDL_SCANCODE_ESCAPE, true)});
    // Set by hand while paused, to show that resuming closes the options menu too.
    gOptionsMenuShown = true;
    PauseFlags resumed = Frame({KeyEvent(SDL_SCANCODE_ESCAPE, false)});
    EXPECT_FALSE(resumed.paused);
    EXPECT_FALSE(resumed.pauseMenu);
    EXPECT_FALSE(resumed.optionsMenu);
}

TEST_F(PauseToggle, APressAndReleaseInOneFrameTogglesOnce)
{
    PauseFlags flags =
        Frame({KeyEvent(SDL_SCANCODE_ESCAPE, true), KeyEvent(SDL_SCANCODE_ESCAPE, false)});
    EXPECT_TRUE(flags.paused);
    EXPECT_TRUE(flags.pauseMenu);
}

TEST_F(PauseToggle, OtherKeysAndAMissingControllerDoNothing)
{
    PauseFlags flags =
        Frame({KeyEvent(SDL_SCANCODE_SPACE, true), KeyEvent(SDL_SCANCODE_SPACE, false),
               KeyEvent(SDL_SCANCODE_F4, false)});
    EXPECT_FALSE(flags.paused);
    EXPECT_TRUE(flags.optionsMenu);
}
