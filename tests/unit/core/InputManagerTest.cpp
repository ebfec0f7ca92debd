// The input manager driven frame by frame with synthetic events and an
// injected keyboard and mouse state, as SDL would deliver them; pads through
// SDL's virtual joysticks, so no device and no window are needed.
#include "core/InputManager.h"

#include "core/GlobalFlags.h"
#include "core/TransformComp.h"
#include "graphics/Camera.h"
#include "graphics/Mat4.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace
{
// The scancode is a plain int so that tests can also send values beyond the manager's tables. The
// default sym, SDLK_UNKNOWN, is 0 and lies below the range mLastChar accepts, so ordinary presses
// leave that field alone.
SDL_Event KeyEvent(int scancode, bool down, SDL_Keycode sym = SDLK_UNKNOWN)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    event.key.keysym.sym = sym;
    return event;
}

SDL_Event MouseButtonEvent(Uint8 button, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

SDL_Event WheelEvent(Sint32 y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = y;
    return event;
}

SDL_Event WindowEvent(SDL_WindowEventID id)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = id;
    return event;
}

// The manager compares which with the id of its open controller, so passing another id plays an
// event from a foreign pad.
SDL_Event PadButtonEvent(SDL_JoystickID which, Uint8 button, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    event.cbutton.which = which;
    event.cbutton.button = button;
    event.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

SDL_Event AxisEvent(SDL_JoystickID which, Uint8 axis, Sint16 value)
{
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.which = which;
    event.caxis.axis = axis;
    event.caxis.value = value;
    return event;
}

// An input manager whose keyboard and mouse state the test sets: Press and
// Release change the live state and deliver the event, as SDL does.
class InputFrames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both sources read the fixture's members when called, so a test can change the state
        // between two calls. The array behind the key pointer stays in place for the fixture's
        // lifetime, so a pointer the manager has kept also shows later changes.
        input.SetKeyStateSource([this] { return mLive.data(); });
        input.SetMouseStateSource(
            [this](int* x, int* y)
            {
                *x = mCursorX;
                *y = mCursorY;
                return mMouseMask;
            });
    }

    void Press(int scancode, SDL_Keycode sym = SDLK_UNKNOWN)
    {
        SetLive(scancode, 1);
        input.HandleEvent(KeyEvent(scancode, true, sym));
    }
    void Release(int scancode)
    {
        SetLive(scancode, 0);
        input.HandleEvent(KeyEvent(scancode, false));
    }
    // Changes the live state without sending an event, which lets a test make it disagree with the
    // manager's event-fed tables. Scancodes outside SDL's range are dropped, so Press and Release
    // cannot write past mLive.
    void SetLive(int scancode, Uint8 down)
    {
        if (scancode >= 0 && scancode < SDL_NUM_SCANCODES)
            mLive[scancode] = down;
    }
    // Changes only what the mouse source will report. The manager's own fields keep their values
    // until a poll or a button event reads the source.
    void MoveCursor(int x, int y, Uint32 mask)
    {
        mCursorX = x;
        mCursorY = y;
        mMouseMask = mask;
    }

    std::array<Uint8, SDL_NUM_SCANCODES> mLive{};
    int mCursorX = 0;
    int mCursorY = 0;
    Uint32 mMouseMask = 0;
    InputManager input;
};

constexpr int kKeyA = SDL_SCANCODE_A;
} // namespace

TEST(InputManager, IsASingletonRegisteredUnderISystem)
{
    InputManager* input = InputManager::GetInstance();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(InputManager::GetInstance(), input);
    EXPECT_EQ(input->GetType()->name, "InputManager");
    ASSERT_NE(input->GetType()->parent, nullptr);
    EXPECT_EQ(input->GetType()->parent->name, "ISystem");
}

TEST(InputManager, StartsWithOnlyTheLeftButtonCountedAsReleased)
{
    const InputManager input;
    EXPECT_TRUE(input.mLeftReleased);
    EXPECT_FALSE(input.mMiddleReleased);
    EXPECT_FALSE(input.mRightReleased);
    EXPECT_FALSE(input.mLeftDown || input.mMiddleDown || input.mRightDown);
    EXPECT_EQ(input.mKeyState, nullptr);
    EXPECT_EQ(input.mController, nullptr);
    EXPECT_FALSE(input.mControllerSeen);
    EXPECT_EQ(input.mWheel, 0.0f);
    EXPECT_EQ(input.mMouseButtons, 0u);
}

// --- keys ------------------------------------------------------------------------

TEST_F(InputFrames, KeyTriggeredIsTrueOncePerPress)
{
    input.BeginPoll();
    Press(kKeyA);
    EXPECT_TRUE(input.KeyDown(kKeyA));
    // The first query uses the press up, so KeyTriggered changes state and two callers in one
    // frame cannot both see the same press. KeyDown has no such effect and stays true while the
    // key is held.
    EXPECT_TRUE(input.KeyTriggered(kKeyA));
    EXPECT_FALSE(input.KeyTriggered(kKeyA)) << "second query in the same frame";

    input.BeginPoll(); // the key is still held
    EXPECT_FALSE(input.KeyTriggered(kKeyA));
    EXPECT_TRUE(input.KeyDown(kKeyA));

    input.BeginPoll();
    Release(kKeyA);
    EXPECT_FALSE(input.KeyTriggered(kKeyA));
    input.BeginPoll();
    Press(kKeyA);
    EXPECT_TRUE(input.KeyTriggered(kKeyA)) << "a new press triggers again";
}

TEST_F(InputFrames, APressAndReleaseInOneFrameShowsOnlyTheRelease)
{
    input.BeginPoll();
    Press(kKeyA);
    Release(kKeyA);
    EXPECT_TRUE(input.mKeyReleased[kKeyA]);
    EXPECT_FALSE(input.mKeyDown[kKeyA]);
    EXPECT_TRUE(input.KeyReleased(kKeyA));
    EXPECT_FALSE(input.KeyTriggered(kKeyA)) << "the live state says up";

    input.BeginPoll();
    EXPECT_FALSE(input.mKeyReleased[kKeyA]) << "cleared by the next poll";
    EXPECT_FALSE(input.KeyReleased(kKeyA));
}

TEST_F(InputFrames, KeyTriggeredFollowsTheLiveStateNotTheTables)
{
    input.BeginPoll();
    Press(kKeyA);
    Release(kKeyA);
    SetLive(kKeyA, 1); // pressed again, its event still queued
    EXPECT_FALSE(input.KeyDown(kKeyA));
    // KeyDown reads the event-fed table, which saw the release last, while KeyTriggered looks at
    // the live array, which already says down. The order of the next two queries matters: it is
    // the reported press that makes KeyReleased answer false, although the release was recorded in
    // this frame.
    EXPECT_TRUE(input.KeyTriggered(kKeyA));
    EXPECT_FALSE(input.KeyReleased(kKeyA)) << "a reported press hides the release";
}

TEST_F(InputFrames, KeyTriggeredIsFalseBeforeAnyKeyEvent)
{
    // Polling alone does not fetch the keyboard state; the manager takes its pointer with a key
    // event. Until then KeyTriggered has to cope with a null pointer and answer false, even though
    // the source already shows the key as down.
    SetLive(kKeyA, 1);
    input.BeginPoll();
    EXPECT_EQ(input.mKeyState, nullptr);
    EXPECT_FALSE(input.KeyTriggered(kKeyA));
}

TEST_F(InputFrames, AutoRepeatMarksTheKeyHeldSoItNeverTriggers)
{
    input.BeginPoll();
    Press(kKeyA);
    // The repeat field of these events stays 0, so a repeat is recognised from the key being down
    // already. It sets mKeyHeld, which KeyTriggered treats like a press that was already reported;
    // the release clears the mark again.
    Press(kKeyA); // repeat, before anyone asked
    EXPECT_TRUE(input.mKeyHeld[kKeyA]);
    EXPECT_FALSE(input.KeyTriggered(kKeyA));
    EXPECT_TRUE(input.KeyDown(kKeyA));

    Release(kKeyA);
    EXPECT_FALSE(input.mKeyHeld[kKeyA]);
    EXPECT_TRUE(input.KeyReleased(kKeyA));
}

TEST_F(InputFrames, ModifiersReadEitherSide)
{
    struct Case
    {
        SDL_Scancode key;
        bool shift, ctrl, alt;
    };
    const Case cases[] = {
        {SDL_SCANCODE_LSHIFT, true, false, false}, {SDL_SCANCODE_RSHIFT, true, false, false},
        {SDL_SCANCODE_LCTRL, false, true, false},  {SDL_SCANCODE_RCTRL, false, true, false},
        {SDL_SCANCODE_LALT, false, false, true},   {SDL_SCANCODE_RALT, false, false, true},
        {SDL_SCANCODE_LGUI, false, false, false},
    };
    // One manager serves all rows, so each row releases its key before the next begins. The GUI
    // key is there to show that it counts as none of the three modifiers.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(SDL_GetScancodeName(c.key));
        input.BeginPoll();
        Press(c.key);
        EXPECT_EQ(input.ShiftDown(), c.shift);
        EXPECT_EQ(input.CtrlDown(), c.ctrl);
        EXPECT_EQ(input.AltDown(), c.alt);
        Release(c.key);
        EXPECT_FALSE(input.ShiftDown() || input.CtrlDown() || input.AltDown());
    }
}

TEST_F(InputFrames, LastCharKeepsTheLastKeyCodeFrom33To121)
{
    struct Case
    {
        std::vector<SDL_Keycode> keys; // pressed in this order in one frame
        std::int32_t expected;
    };
    // The accepted codes run from '!' (33) to 'y' (121), so space (32) and 'z' (122) both give 0.
    // A code outside the range does not wipe an earlier one: 'a' followed by 'z' leaves 'a'.
    // SDLK_F1 has SDL's scancode mask bit set and so lies far above the range.
    const Case cases[] = {
        {{'!'}, '!'},      {{'y'}, 'y'},          {{' '}, 0},        {{'z'}, 0},
        {{'a', 'b'}, 'b'}, {{'a', SDLK_F1}, 'a'}, {{'a', 'z'}, 'a'},
    };
    for (const Case& c : cases)
    {
        input.BeginPoll();
        // All keys of a row share one scancode, because only the key code feeds mLastChar. The
        // second press therefore counts as a repeat, and its code is still taken, as the row
        // expecting 'b' needs.
        for (SDL_Keycode key : c.keys)
            Press(kKeyA, key);
        EXPECT_EQ(input.mLastChar, c.expected) << "first key " << c.keys.front();
        Release(kKeyA);
    }
    // The character lasts for one frame: the poll resets it to 0, which is also why every row
    // above starts with a poll.
    input.BeginPoll();
    EXPECT_EQ(input.mLastChar, 0);
}

TEST_F(InputFrames, ScancodesOutsideTheTablesAreIgnored)
{
    Press(kKeyA); // gives the manager a live state
    Release(kKeyA);
    // Queries with no event behind them: negative values, kKeyCount as the first index past the
    // tables, and a value beyond SDL's own range. Each has to be turned away before it is used as
    // an index.
    for (int scancode : {-1, -1000, InputManager::kKeyCount, SDL_NUM_SCANCODES + 100})
    {
        SCOPED_TRACE(scancode);
        EXPECT_FALSE(input.KeyDown(scancode));
        EXPECT_FALSE(input.KeyTriggered(scancode));
        EXPECT_FALSE(input.KeyReleased(scancode));
    }
    // SDL delivers scancodes up to 511.
    for (int scancode : {InputManager::kKeyCount, static_cast<int>(SDL_SCANCODE_AUDIOREWIND),
                         SDL_NUM_SCANCODES - 1})
    {
        SCOPED_TRACE(scancode);
        // The copy is the baseline for the comparisons below. 'q' lies within the range mLastChar
        // accepts, so an unchanged mLastChar shows that the event is dropped as a whole and not
        // just kept out of the key tables.
        const InputManager before = input;
        Press(scancode, 'q');
        EXPECT_FALSE(input.KeyDown(scancode));
        EXPECT_FALSE(input.KeyTriggered(scancode)) << "live state is down";
        EXPECT_FALSE(input.KeyTriggered(scancode));
        Release(scancode);
        EXPECT_FALSE(input.KeyReleased(scancode));
        EXPECT_EQ(input.mKeyDown, before.mKeyDown);
        EXPECT_EQ(input.mKeyHeld, before.mKeyHeld);
        EXPECT_EQ(input.mKeyReleased, before.mKeyReleased);
        EXPECT_EQ(input.mLastChar, before.mLastChar);
    }
}

// --- mouse -----------------------------------------------------------------------

TEST_F(InputFrames, ThePollReadsTheMouseAndClearsTheWheel)
{
    input.BeginPoll();
    // Wheel events overwrite one another and are not added up: -2 followed by 3 leaves 3, not 1.
    input.HandleEvent(WheelEvent(-2));
    input.HandleEvent(WheelEvent(3));
    EXPECT_EQ(input.mWheel, 3.0f) << "the frame's last wheel event";

    // No mouse event follows this move, so the new position and button mask can only reach the
    // manager through the poll itself.
    MoveCursor(120, 45, SDL_BUTTON_LMASK);
    input.BeginPoll();
    EXPECT_EQ(input.mWheel, 0.0f);
    EXPECT_EQ(input.mMouseX, 120);
    EXPECT_EQ(input.mMouseY, 45);
    EXPECT_EQ(input.mMouseButtons, SDL_BUTTON_LMASK);
}

TEST_F(InputFrames, APressRecordsWhereAndAReleaseMovesTheCursor)
{
    MoveCursor(10, 20, 0);
    input.BeginPoll();

    // Moved after the poll, so that the polled position (10, 20) and the press position (30, 40)
    // can be told apart. The press still refreshes the button mask.
    MoveCursor(30, 40, SDL_BUTTON_LMASK);
    input.HandleEvent(MouseButtonEvent(SDL_BUTTON_LEFT, true));
    EXPECT_EQ(input.mPressX, 30);
    EXPECT_EQ(input.mPressY, 40);
    EXPECT_EQ(input.mMouseX, 10) << "a press leaves the cursor fields";
    EXPECT_EQ(input.mMouseY, 20);
    EXPECT_EQ(input.mMouseButtons, SDL_BUTTON_LMASK);

    // The release goes the other way: it updates the cursor fields and leaves the press point
    // alone, so both ends of a drag, here (30, 40) and (50, 60), can be read afterwards.
    MoveCursor(50, 60, 0);
    input.HandleEvent(MouseButtonEvent(SDL_BUTTON_LEFT, false));
    EXPECT_EQ(input.mMouseX, 50);
    EXPECT_EQ(input.mMouseY, 60);
    EXPECT_EQ(input.mPressX, 30);
    EXPECT_EQ(input.mMouseButtons, 0u);
}

TEST_F(InputFrames, EachButtonKeepsItsOwnDownAndReleasedFlags)
{
    struct Case
    {
        Uint8 button;
        // Pointers to data members let the one loop below apply the same checks to a different
        // pair of flags in each row.
        bool InputManager::*down;
        bool InputManager::*released;
    };
    const Case cases[] = {
        {SDL_BUTTON_LEFT, &InputManager::mLeftDown, &InputManager::mLeftReleased},
        {SDL_BUTTON_MIDDLE, &InputManager::mMiddleDown, &InputManager::mMiddleReleased},
        {SDL_BUTTON_RIGHT, &InputManager::mRightDown, &InputManager::mRightReleased},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.button));
        // A new manager for each row, so the other buttons still hold their constructed flags.
        // Those are not alike: the left button starts out as released, the middle and right ones
        // do not, which is what the comparison with SDL_BUTTON_LEFT below expresses.
        InputManager fresh;
        fresh.SetMouseStateSource(
            [](int* x, int* y)
            {
                *x = *y = 0;
                return Uint32{0};
            });
        fresh.HandleEvent(MouseButtonEvent(c.button, true));
        EXPECT_TRUE(fresh.*c.down);
        EXPECT_FALSE(fresh.*c.released);
        for (const Case& other : cases)
            if (other.button != c.button)
            {
                EXPECT_FALSE(fresh.*other.down);
                EXPECT_EQ(fresh.*other.released, other.button == SDL_BUTTON_LEFT)
                    << "untouched since construction";
            }
        fresh.HandleEvent(MouseButtonEvent(c.button, false));
        EXPECT_FALSE(fresh.*c.down);
        EXPECT_TRUE(fresh.*c.released);
    }
}

TEST_F(InputFrames, SideButtonsOnlyReadTheMouse)
{
    // A side button refreshes the press position and the mask like the main buttons, but has no
    // flags of its own, so the flags compared below must equal those in this copy.
    const InputManager before = input;
    MoveCursor(7, 8, SDL_BUTTON_X1MASK);
    input.HandleEvent(MouseButtonEvent(SDL_BUTTON_X1, true));
    EXPECT_EQ(input.mPressX, 7);
    EXPECT_EQ(input.mMouseButtons, SDL_BUTTON_X1MASK);
    EXPECT_EQ(input.mLeftDown, before.mLeftDown);
    EXPECT_EQ(input.mLeftReleased, before.mLeftReleased);
    EXPECT_EQ(input.mRightReleased, before.mRightReleased);
    EXPECT_EQ(input.mMiddleReleased, before.mMiddleReleased);
}

// --- window and quit ---------------------------------------------------------------

class InputWindowEvents : public InputFrames
{
protected:
    // Both flags are globals that other tests in the process also see. GoogleTest runs TearDown
    // even when a fatal assertion ends the test early, so they are put back in that case too.
    void TearDown() override
    {
        gWindowActive = true;
        gQuitRequested = false;
    }
};

TEST_F(InputWindowEvents, FocusFollowsTheWindowEvents)
{
    struct Case
    {
        SDL_WindowEventID id;
        bool activeBefore;
        bool activeAfter;
    };
    // The first seven rows start from the opposite value, so the event has to change it. The last
    // three end as they began; RESTORED appears with both values to show that it neither sets nor
    // clears the flag.
    const Case cases[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, true, false}, {SDL_WINDOWEVENT_HIDDEN, true, false},
        {SDL_WINDOWEVENT_MINIMIZED, true, false},  {SDL_WINDOWEVENT_FOCUS_GAINED, false, true},
        {SDL_WINDOWEVENT_SHOWN, false, true},      {SDL_WINDOWEVENT_EXPOSED, false, true},
        {SDL_WINDOWEVENT_MAXIMIZED, false, true},  {SDL_WINDOWEVENT_RESTORED, false, false},
        {SDL_WINDOWEVENT_RESTORED, true, true},    {SDL_WINDOWEVENT_MOVED, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.id));
        gWindowActive = c.activeBefore;
        input.HandleEvent(WindowEvent(c.id));
        EXPECT_EQ(gWindowActive, c.activeAfter);
    }
}

TEST_F(InputWindowEvents, PollEventsDrainsTheQueue)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // PollEvents would handle whatever is already waiting, so the queue is emptied to leave only
    // the two events pushed below.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    gQuitRequested = false;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    SDL_Event wheel = WheelEvent(4);
    ASSERT_EQ(SDL_PushEvent(&wheel), 1);
    MoveCursor(3, 4, 0);

    // The wheel value of 4 survives this call, so the clearing has to happen before the queued
    // events are handled, not after. The second call finds an empty queue and shows the clearing
    // alone.
    input.PollEvents();
    EXPECT_TRUE(gQuitRequested);
    EXPECT_EQ(input.mWheel, 4.0f);
    EXPECT_EQ(input.mMouseX, 3);
    SDL_Event left;
    EXPECT_EQ(SDL_PollEvent(&left), 0);

    input.PollEvents();
    EXPECT_EQ(input.mWheel, 0.0f);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// --- game controller ----------------------------------------------------------------

// A virtual game controller with every button and axis SDL 2.26 knows, opened
// as the manager's controller.
class InputPad : public InputFrames
{
protected:
    void SetUp() override
    {
        InputFrames::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        // Counted before the virtual pad is attached, so that PadIsJoystickZero can later tell
        // whether a real device already holds index 0.
        mRealJoysticks = SDL_NumJoysticks();
        mDevice = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                            SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        // Both the skip and a failed assertion leave SetUp early, and TearDown still runs. That is
        // why mDevice starts at -1 and why mOpened lists only handles that were really opened.
        if (mDevice < 0)
            GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
        mPad = Open(mDevice);
        ASSERT_NE(mPad, nullptr) << SDL_GetError();
        // Opening takes a device index, but controller button and axis events carry the instance
        // id. The two are separate numbers, so the id is read from the opened joystick.
        mId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(mPad));
        input.mController = mPad;
    }
    void TearDown() override
    {
        // Handles are closed before their device is detached, and the subsystem is shut down last.
        // SDL counts both opens and subsystem starts, so mOpened may hold the same pointer twice
        // and each entry needs its own close. The flush keeps leftover device events away from
        // later tests.
        for (SDL_GameController* handle : mOpened)
            SDL_GameControllerClose(handle);
        if (mDevice >= 0)
            SDL_JoystickDetachVirtual(mDevice);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        for (int i = 0; i < mInits; ++i)
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    SDL_GameController* Open(int device)
    {
        SDL_GameController* handle = SDL_GameControllerOpen(device);
        if (handle != nullptr)
            mOpened.push_back(handle);
        return handle;
    }
    // Our virtual pad is joystick 0 only when no real one is plugged in.
    bool PadIsJoystickZero() const { return mRealJoysticks == 0 && mDevice == 0; }

    int mInits = 1; // SDL_InitSubSystem calls to undo
    int mRealJoysticks = 0;
    int mDevice = -1;
    SDL_GameController* mPad = nullptr;
    SDL_JoystickID mId = -1;
    std::vector<SDL_GameController*> mOpened;
};

TEST_F(InputPad, AButtonPressIsSeenByTheFirstQueryOfItsFrameOnly)
{
    input.BeginPoll();
    input.HandleEvent(PadButtonEvent(mId, SDL_CONTROLLER_BUTTON_START, true));
    EXPECT_TRUE(input.mButtons[SDL_CONTROLLER_BUTTON_START]);
    EXPECT_TRUE(input.ButtonTriggered(SDL_CONTROLLER_BUTTON_START));
    EXPECT_FALSE(input.mButtons[SDL_CONTROLLER_BUTTON_START]) << "the query clears it";
    EXPECT_FALSE(input.ButtonTriggered(SDL_CONTROLLER_BUTTON_START));

    // The button is still held here, yet the poll records it as up, because the query above
    // cleared its entry. Only another press event sets it again.
    input.BeginPoll();
    input.HandleEvent(PadButtonEvent(mId, SDL_CONTROLLER_BUTTON_START, false));
    input.BeginPoll();
    input.HandleEvent(PadButtonEvent(mId, SDL_CONTROLLER_BUTTON_START, true));
    EXPECT_TRUE(input.ButtonTriggered(SDL_CONTROLLER_BUTTON_START)) << "a new press";
}

TEST_F(InputPad, APressNotQueriedInItsFrameIsMissed)
{
    input.BeginPoll();
    input.HandleEvent(PadButtonEvent(mId, SDL_CONTROLLER_BUTTON_A, true));
    // The poll copies mButtons into mPrevButtons, so the unasked press now stands in both tables.
    // A button triggers only when it is set in the current table and clear in the previous one.
    input.BeginPoll();
    EXPECT_TRUE(input.mPrevButtons[SDL_CONTROLLER_BUTTON_A]);
    EXPECT_TRUE(input.mButtons[SDL_CONTROLLER_BUTTON_A]);
    EXPECT_FALSE(input.ButtonTriggered(SDL_CONTROLLER_BUTTON_A));
}

TEST_F(InputPad, AxesOutsideTheDeadZoneAreStoredAndReadOver32768)
{
    struct Case
    {
        Sint16 value;
        std::int32_t stored;
    };
    // The edges belong to the dead zone: 5000 and -5000 are stored as 0. Beyond them the raw value
    // is kept with nothing subtracted, so 5001 stays 5001. Dividing by 32768 makes -32768 read as
    // exactly -1, while 32767 stays just below 1.
    const Case cases[] = {
        {0, 0},         {5000, 0},      {-5000, 0},       {5001, 5001},
        {-5001, -5001}, {32767, 32767}, {-32768, -32768}, {4999, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        input.mAxes[SDL_CONTROLLER_AXIS_LEFTX] = 1234; // a value inside the zone overwrites it
        input.HandleEvent(AxisEvent(mId, SDL_CONTROLLER_AXIS_LEFTX, c.value));
        EXPECT_EQ(input.mAxes[SDL_CONTROLLER_AXIS_LEFTX], c.stored);
        EXPECT_EQ(input.AxisValue(SDL_CONTROLLER_AXIS_LEFTX),
                  static_cast<float>(c.stored) / 32768.0f);
    }
}

TEST_F(InputPad, ThePollKeepsLastFramesPadTables)
{
    input.HandleEvent(AxisEvent(mId, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000));
    input.HandleEvent(PadButtonEvent(mId, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true));
    // The poll copies the tables and does not clear the current ones. SDL reports a pad only when
    // something changes, so a stick or button held still sends no new event, and clearing would
    // lose its state.
    input.BeginPoll();
    EXPECT_EQ(input.mPrevAxes, input.mAxes);
    EXPECT_EQ(input.mPrevButtons, input.mButtons);
    EXPECT_EQ(input.mPrevAxes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT], 20000);
    EXPECT_TRUE(input.mPrevButtons[SDL_CONTROLLER_BUTTON_DPAD_RIGHT]);
}

TEST_F(InputPad, ButtonsAndAxesBeyondTheTablesAreIgnored)
{
    const InputManager before = input;
    // SDL knows more buttons than the table holds, so the loop starts at the first index past its
    // end; 255 is the largest value the event's field can carry. The events carry the open
    // controller's id, so they are refused for their index alone.
    for (int button = InputManager::kButtonCount; button < SDL_CONTROLLER_BUTTON_MAX; ++button)
        input.HandleEvent(PadButtonEvent(mId, static_cast<Uint8>(button), true));
    input.HandleEvent(PadButtonEvent(mId, 255, true));
    for (int axis : {InputManager::kAxisCount, 7, 255})
        input.HandleEvent(AxisEvent(mId, static_cast<Uint8>(axis), 30000));
    EXPECT_EQ(input.mButtons, before.mButtons);
    EXPECT_EQ(input.mAxes, before.mAxes);

    for (int button : {-1, InputManager::kButtonCount, int{SDL_CONTROLLER_BUTTON_TOUCHPAD}})
        EXPECT_FALSE(input.ButtonTriggered(button)) << button;
    for (int axis : {-1, InputManager::kAxisCount})
        EXPECT_EQ(input.AxisValue(axis), 0.0f) << axis;
}

TEST_F(InputPad, OtherJoysticksAndAMissingControllerAreIgnored)
{
    // An id that differs from the open controller's, combined with a valid button and axis, so the
    // id is the only reason to ignore the events.
    input.HandleEvent(PadButtonEvent(mId + 1, SDL_CONTROLLER_BUTTON_A, true));
    input.HandleEvent(AxisEvent(mId + 1, SDL_CONTROLLER_AXIS_LEFTY, 30000));
    EXPECT_FALSE(input.mButtons[SDL_CONTROLLER_BUTTON_A]);
    EXPECT_EQ(input.mAxes[SDL_CONTROLLER_AXIS_LEFTY], 0);

    input.HandleEvent(PadButtonEvent(mId, SDL_CONTROLLER_BUTTON_A, true));
    input.HandleEvent(AxisEvent(mId, SDL_CONTROLLER_AXIS_LEFTY, 30000));
    // The tables still hold the press and the axis value just sent, so the 0 and false below come
    // from the null controller and not from empty tables.
    input.mController = nullptr;
    EXPECT_EQ(input.AxisValue(SDL_CONTROLLER_AXIS_LEFTY), 0.0f);
    EXPECT_FALSE(input.ButtonTriggered(SDL_CONTROLLER_BUTTON_A));
    input.HandleEvent(AxisEvent(mId, SDL_CONTROLLER_AXIS_LEFTY, -30000));
    EXPECT_EQ(input.mAxes[SDL_CONTROLLER_AXIS_LEFTY], 30000) << "no controller: not ours";
}

TEST_F(InputPad, InitControllerOpensJoystickZeroAndClearsThePadTables)
{
    if (!PadIsJoystickZero())
        GTEST_SKIP() << "a real joystick is plugged in";
    InputManager fresh;
    // Fills the current and the previous tables with values that have to be wiped. A leftover true
    // in mPrevButtons would hide the first real press of that button.
    fresh.mButtons.fill(true);
    fresh.mPrevButtons.fill(true);
    fresh.mAxes.fill(9000);
    fresh.mPrevAxes.fill(9000);
    fresh.InitController();
    // InitController starts the controller subsystem once more, so TearDown owes one more quit. In
    // the same way, the handle it opens is added to mOpened for one more close.
    ++mInits;
    EXPECT_TRUE(fresh.mControllerSeen);
    EXPECT_EQ(fresh.mController, mPad) << "SDL hands out the open handle again";
    if (fresh.mController != nullptr)
        mOpened.push_back(fresh.mController);
    EXPECT_EQ(fresh.mButtons, decltype(fresh.mButtons){});
    EXPECT_EQ(fresh.mPrevButtons, decltype(fresh.mPrevButtons){});
    EXPECT_EQ(fresh.mAxes, decltype(fresh.mAxes){});
    EXPECT_EQ(fresh.mPrevAxes, decltype(fresh.mPrevAxes){});
}

TEST_F(InputPad, ADeviceArrivalReopensControllerZero)
{
    if (!PadIsJoystickZero())
        GTEST_SKIP() << "a real joystick is plugged in";
    // Cleared first, so the pointer can only come back if the event really opens the joystick
    // again.
    input.mController = nullptr;
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    added.cdevice.which = 5; // whatever arrived, joystick 0 is opened
    input.HandleEvent(added);
    EXPECT_EQ(input.mController, mPad);
    // The handle equals mPad but was opened a second time, so it goes on the list again to be
    // closed once for each open.
    if (input.mController != nullptr)
        mOpened.push_back(input.mController);
}

TEST(InputManagerController, WithoutAControllerTheTablesAreClearedAndNothingIsOpen)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    // SDL counts joysticks only while the subsystem is running, hence the start above. No fixture
    // cleans up here, so the skip path has to undo that start itself.
    if (SDL_NumJoysticks() > 0)
    {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        GTEST_SKIP() << "a real joystick is plugged in";
    }
    InputManager input;
    input.mButtons.fill(true);
    input.mAxes.fill(9000);
    input.InitController();
    EXPECT_FALSE(input.mControllerSeen);
    EXPECT_EQ(input.mController, nullptr);
    EXPECT_EQ(input.mButtons, decltype(input.mButtons){});
    EXPECT_EQ(input.mAxes, decltype(input.mAxes){});

    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    input.HandleEvent(added);
    EXPECT_EQ(input.mController, nullptr) << "joystick 0 could not be opened";
    EXPECT_FALSE(input.ButtonTriggered(SDL_CONTROLLER_BUTTON_A));
    // Two quits for two starts: one made by this test and one made inside InitController.
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// --- mouse to world -------------------------------------------------------------------

class MouseToWorldTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        mSpace = new ZGameObject();
        mSpace->mSpace = mSpace;
        gObjectManager.AddTopLevel(mSpace, "Game");
        ZGameObject* owner = ChildOf(mSpace, "Cam");
        // The unique_ptr hands the camera over to its owner object, so mCamera only borrows it and
        // needs no delete here.
        mCamera = static_cast<Camera*>(owner->AddComponent(std::make_unique<Camera>()));
    }

    // The owner's local block: the pose Camera::ViewMatrix uses.
    void PlaceCamera(float x, float y, float rotation = 0.0f)
    {
        Transform& local = mCamera->mOwner->mTransform->mLocal;
        local.positionX = x;
        local.positionY = y;
        local.rotation = rotation;
    }
    // Sets the mouse position in window pixels, with y growing downward, and converts it. The
    // default window has the same 16:9 shape as the camera's initial view, so calls without a size
    // have no bars to allow for.
    Vec2 At(int x, int y, int windowWidth = 1920, int windowHeight = 1080)
    {
        mInput.mMouseX = x;
        mInput.mMouseY = y;
        return MouseToWorld(mCamera, mInput, windowWidth, windowHeight);
    }
    // Where the frame draws a world point: normalised device coordinates.
    Vec3 Drawn(Vec2 world) const
    {
        // Uses the camera's own view-projection matrix, so a test can take a converted point back
        // to the screen without repeating the arithmetic of MouseToWorld.
        return TransformPoint(mCamera->ViewProjMatrix(), {world.x, world.y, 0.0f});
    }

    ZGameObject* mSpace = nullptr;
    Camera* mCamera = nullptr;
    InputManager mInput;
};

// MouseToWorld is the inverse of the frame: the point it gives is drawn under
// the cursor, in the letterbox box of the window. In a 1600 x 1200 window the
// box is 1600 x 900 from y = 150, so the bars above and below lie outside
// the view.
TEST_F(MouseToWorldTest, TheWorldPointIsDrawnUnderTheCursorThroughARotatedCamera)
{
    struct Row
    {
        int width, height; // window
        int x, y;          // mouse, window pixels from the top left
        float ndcX, ndcY;  // where the frame draws the result
    };
    // For the mouse at (400, 375) in a 1600 x 1200 window, x is 2 * 400 / 1600 - 1 = -0.5 and y is
    // 1 - 2 * (375 - 150) / 900 = 0.5. In the top bar, y = 50 gives 1 - 2 * (50 - 150) / 900 = 1 +
    // 200 / 900. Points in the bars are thus carried on past the edge at the same scale, not
    // clamped to it.
    const Row rows[] = {
        {1920, 1080, 960, 540, 0.0f, 0.0f},
        {1920, 1080, 0, 0, -1.0f, 1.0f},
        {1920, 1080, 1920, 1080, 1.0f, -1.0f},
        {1920, 1080, 480, 810, -0.5f, -0.5f},
        {1600, 1200, 800, 600, 0.0f, 0.0f},
        {1600, 1200, 0, 150, -1.0f, 1.0f},
        {1600, 1200, 1600, 1050, 1.0f, -1.0f},
        {1600, 1200, 400, 375, -0.5f, 0.5f},
        {1600, 1200, 800, 50, 0.0f, 1.0f + 200.0f / 900.0f},    // the top bar
        {1600, 1200, 800, 1150, 0.0f, -1.0f - 200.0f / 900.0f}, // the bottom bar
        {1600, 1200, 1600, 0, 1.0f, 1.0f + 300.0f / 900.0f},    // a corner of the bar
    };
    // The expected values hold for every rotation, because the same camera pose is applied on the
    // way to the world and on the way back.
    for (const float rotation : {0.0f, 0.5f, -2.0f})
    {
        PlaceCamera(100.0f, 50.0f, rotation);
        for (const Row& row : rows)
        {
            SCOPED_TRACE(::testing::Message() << row.width << "x" << row.height << " at (" << row.x
                                              << ", " << row.y << "), rotation " << rotation);
            const Vec3 drawn = Drawn(At(row.x, row.y, row.width, row.height));
            EXPECT_NEAR(drawn.x, row.ndcX, 1e-4f);
            EXPECT_NEAR(drawn.y, row.ndcY, 1e-4f);
            // The drawn side gets a margin of 0.0001, so that a point exactly on the edge still
            // counts as inside when rounding takes it slightly past 1.
            const bool inView = std::abs(row.ndcX) <= 1.0f && std::abs(row.ndcY) <= 1.0f;
            EXPECT_EQ(std::abs(drawn.x) <= 1.0001f && std::abs(drawn.y) <= 1.0001f, inView);
        }
    }
}

TEST_F(MouseToWorldTest, TheViewIsCentredOnTheCameraAndTurnedWithIt)
{
    struct Row
    {
        float rotation;
        int x, y; // mouse in a 1920 x 1080 window
        float worldX, worldY;
    };
    constexpr float kQuarter = 1.5707963f;
    // The view spans 1280 x 720 units around the camera at (100, 50), so the right edge is at 100
    // + 640 = 740 and the top edge at 50 + 360 = 410. A positive rotation turns counter-clockwise:
    // after a quarter turn the offset (640, 0) becomes (0, 640), giving y = 690, and (0, 360)
    // becomes (-360, 0), giving x = -260.
    const Row rows[] = {
        {0.0f, 960, 540, 100.0f, 50.0f},               // the centre is the camera
        {0.0f, 1920, 540, 740.0f, 50.0f},              // the right edge: half the view to the right
        {0.0f, 960, 0, 100.0f, 410.0f},                // the top edge: half the view up
        {kQuarter, 1920, 540, 100.0f, 690.0f},         // turned a quarter: the right edge is up
        {kQuarter, 960, 0, -260.0f, 50.0f},            // and the top edge is to the left
        {0.0f, 961, 540, 100.0f + 2.0f / 3.0f, 50.0f}, // a pixel is 1280 / 1920 of a unit
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(::testing::Message()
                     << "rotation " << row.rotation << " at (" << row.x << ", " << row.y << ")");
        PlaceCamera(100.0f, 50.0f, row.rotation);
        const Vec2 world = At(row.x, row.y);
        EXPECT_NEAR(world.x, row.worldX, 1e-3f);
        EXPECT_NEAR(world.y, row.worldY, 1e-3f);
    }
}

TEST_F(MouseToWorldTest, TheViewRectSetsTheScale)
{
    mCamera->mViewRect = {1920.0f, 1080.0f};
    EXPECT_NEAR(At(961, 540).x - At(960, 540).x, 1.0f, 1e-4f);
    // The window's bottom right corner is half the view away from the camera: 32 / 2 = 16 to the
    // right and 18 / 2 = 9 down. The y is negative because world y grows upward while mouse y
    // grows downward.
    mCamera->mViewRect = {32.0f, 18.0f};
    EXPECT_NEAR(At(1920, 1080).x, 16.0f, 1e-4f);
    EXPECT_NEAR(At(1920, 1080).y, -9.0f, 1e-4f);
    // The viewport fields that a pass leaves play no part.
    mCamera->mViewportDimension = {3.0f, 3.0f};
    mCamera->mViewportPosition = {50.0f, 50.0f};
    EXPECT_NEAR(At(1920, 1080).x, 16.0f, 1e-4f);
}

TEST_F(MouseToWorldTest, TheLocalBlockPlacesTheViewNotTheWorldBlock)
{
    PlaceCamera(-30.0f, 12.0f);
    // Given a position far from the local one, so that using this block by mistake would move the
    // centre to (500, 500).
    Transform& world = mCamera->mOwner->mTransform->mWorld;
    world.positionX = 500.0f;
    world.positionY = 500.0f;
    const Vec2 centre = At(960, 540);
    EXPECT_NEAR(centre.x, -30.0f, 1e-4f);
    EXPECT_NEAR(centre.y, 12.0f, 1e-4f);
}

TEST_F(MouseToWorldTest, AWindowOfNoSizeGivesTheCamerasPosition)
{
    PlaceCamera(7.0f, -3.0f, 1.0f);
    // Scaling from pixels to the view would divide by these sizes, so a zero in either one is
    // enough to fall back. The result is compared exactly, and neither the mouse position nor the
    // rotation of 1 may shift it.
    for (const auto& [w, h] : {std::pair{0, 0}, std::pair{0, 1080}, std::pair{1920, 0}})
    {
        const Vec2 point = At(300, 200, w, h);
        EXPECT_EQ(point.x, 7.0f);
        EXPECT_EQ(point.y, -3.0f);
    }
}

TEST_F(MouseToWorldTest, ANullCameraGivesTheOrigin)
{
    mInput.mMouseX = 300;
    mInput.mMouseY = 200;
    const Vec2 point = MouseToWorld(nullptr, mInput, 1920, 1080);
    EXPECT_EQ(point.x, 0.0f);
    EXPECT_EQ(point.y, 0.0f);
    // The short form, which is given no input or window size, has to treat a null camera the same
    // way.
    const Vec2 viaSingleton = MouseToWorld(nullptr);
    EXPECT_EQ(viaSingleton.x, 0.0f);
    EXPECT_EQ(viaSingleton.y, 0.0f);
}

TEST(MouseToWorldLoose, ACameraWithoutOwnerLooksFromTheOrigin)
{
    // Without an owner there is no transform to take a pose from, so the view lies unrotated at
    // the origin. The mouse in the bottom right corner is then half of the 1280 x 720 view away:
    // 640 to the right and 360 down.
    const Camera loose;
    InputManager input;
    input.mMouseX = 1920;
    input.mMouseY = 1080;
    const Vec2 point = MouseToWorld(&loose, input, 1920, 1080);
    EXPECT_NEAR(point.x, 640.0f, 1e-4f);
    EXPECT_NEAR(point.y, -360.0f, 1e-4f);
}
