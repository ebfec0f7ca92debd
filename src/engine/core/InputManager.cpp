/*
 * Turns SDL's queued events into tables that the game queries, and maps the mouse cursor into the
 * world. PollEvents starts a frame with BeginPoll, which has to come before the events because it
 * snapshots the pad tables and clears the released keys. HandleEvent then passes each event to the
 * code that updates the tables. The queries read them afterwards, but KeyTriggered and
 * ButtonTriggered also write to them, so the first caller to ask consumes the press. MouseToWorld
 * uses the cursor position that the poll left behind.
 */
#include "core/InputManager.h"

#include "audio/ChannelPool.h"
#include "core/GlobalFlags.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsManager.h"

#include <cmath>
#include <iostream>
#include <utility>

namespace
{
constexpr float kAxisScale = 1.0f / 32768.0f;
constexpr SDL_Keycode kFirstChar = 33; // '!'
constexpr SDL_Keycode kLastChar = 121; // 'y'

// SDL defines more scancodes than the key tables have entries, so events and queries both pass
// through this check before indexing.
bool ValidScancode(int scancode)
{
    return scancode >= 0 && scancode < InputManager::kKeyCount;
}

// SDL 2.26 reports buttons and axes beyond the pad tables (paddles, touchpad);
// those are not ours.
bool ValidButton(int button)
{
    return button >= 0 && button < InputManager::kButtonCount;
}

bool ValidAxis(int axis)
{
    return axis >= 0 && axis < InputManager::kAxisCount;
}

// SDL owns this array and keeps it valid while the program runs, so the pointer can be stored in
// mKeyState.
const Uint8* SdlKeyState()
{
    return SDL_GetKeyboardState(nullptr);
}

std::int32_t AfterDeadZone(Sint16 value)
{
    // Values outside the zone pass unchanged rather than rescaled: 5000 gives 0, while 5001 stays
    // 5001, which AxisValue reports as about 0.15.
    return value > InputManager::kDeadZone || value < -InputManager::kDeadZone ? value : 0;
}
} // namespace

void InputManager::PollEvents()
{
    BeginPoll();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        HandleEvent(event);
}

void InputManager::BeginPoll()
{
    mWheel = 0.0f;
    mKeyReleased.fill(false);
    mLastChar = 0;
    // Copied before the events change the tables, so ButtonTriggered can tell a new press from a
    // button that was already down.
    mPrevAxes = mAxes;
    mPrevButtons = mButtons;
    mMouseButtons = ReadMouse(mMouseX, mMouseY);
}

void InputManager::HandleEvent(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_QUIT:
        gQuitRequested = true;
        break;
    case SDL_WINDOWEVENT:
        HandleWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
        HandleKey(event.key, true);
        break;
    case SDL_KEYUP:
        HandleKey(event.key, false);
        break;
    case SDL_MOUSEBUTTONDOWN:
        HandleMouseButton(event.button, true);
        break;
    case SDL_MOUSEBUTTONUP:
        HandleMouseButton(event.button, false);
        break;
    case SDL_MOUSEWHEEL:
        mWheel = static_cast<float>(event.wheel.y);
        break;
    case SDL_CONTROLLERAXISMOTION:
        HandleAxis(event.caxis);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        HandleButton(event.cbutton);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        mController = SDL_GameControllerOpen(0);
        break;
    default:
        break;
    }
}

// Losing the window also pauses the sound channels; getting it back sets only the flag and resumes
// nothing here.
void InputManager::HandleWindowEvent(const SDL_WindowEvent& event)
{
    switch (event.event)
    {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        gWindowActive = true;
        break;
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        gWindowActive = false;
        PauseAllChannels();
        break;
    default:
        break;
    }
}

void InputManager::HandleKey(const SDL_KeyboardEvent& event, bool down)
{
    // Fetched before the range check, so even a key outside the tables ends the null state in
    // which KeyTriggered returns false.
    mKeyState = mKeyStateSource ? mKeyStateSource() : SdlKeyState();
    const int scancode = event.keysym.scancode;
    if (!ValidScancode(scancode))
        return;
    if (down)
    {
        // A second key-down without a key-up between is a repeat. Marking the key held means that
        // a press nobody asked about before its first repeat is no longer reported by
        // KeyTriggered.
        if (mKeyDown[scancode])
            mKeyHeld[scancode] = true; // auto-repeat
        mKeyDown[scancode] = true;
        // The key code ignores modifiers, so Shift with the A key still gives 97, the lower-case
        // letter.
        if (event.keysym.sym >= kFirstChar && event.keysym.sym <= kLastChar)
            mLastChar = event.keysym.sym;
    }
    else
    {
        // Clearing mKeyHeld re-arms KeyTriggered for the next press and lets KeyReleased report
        // this release.
        mKeyReleased[scancode] = true;
        mKeyDown[scancode] = false;
        mKeyHeld[scancode] = false;
    }
}

void InputManager::HandleMouseButton(const SDL_MouseButtonEvent& event, bool down)
{
    // A press leaves mMouseX and mMouseY as the poll's start read them, and a release leaves the
    // press position alone, so a drag keeps both of its ends.
    if (down)
        mMouseButtons = ReadMouse(mPressX, mPressY);
    else
        mMouseButtons = ReadMouse(mMouseX, mMouseY);

    switch (event.button)
    {
    case SDL_BUTTON_LEFT:
        mLeftDown = down;
        mLeftReleased = !down;
        break;
    case SDL_BUTTON_MIDDLE:
        mMiddleDown = down;
        mMiddleReleased = !down;
        break;
    case SDL_BUTTON_RIGHT:
        mRightDown = down;
        mRightReleased = !down;
        break;
    default:
        break;
    }
}

void InputManager::HandleAxis(const SDL_ControllerAxisEvent& event)
{
    if (!FromController(event.which) || !ValidAxis(event.axis))
        return;
    mAxes[event.axis] = AfterDeadZone(event.value);
}

void InputManager::HandleButton(const SDL_ControllerButtonEvent& event)
{
    if (!FromController(event.which) || !ValidButton(event.button))
        return;
    // The table keeps the last state of the poll, so a press and release handled in the same poll
    // leave no press to report.
    mButtons[event.button] = event.state == SDL_PRESSED;
}

// Pad events carry the joystick's instance id, not its device index, so the id is looked up from
// the open controller.
bool InputManager::FromController(SDL_JoystickID which) const
{
    return mController != nullptr &&
           which == SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(mController));
}

Uint32 InputManager::ReadMouse(std::int32_t& x, std::int32_t& y) const
{
    return mMouseStateSource ? mMouseStateSource(&x, &y) : SDL_GetMouseState(&x, &y);
}

void InputManager::InitController()
{
    // The subsystem must be running before joysticks can be counted or opened.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    mControllerSeen = SDL_NumJoysticks() > 0 && SDL_IsGameController(0);
    if (mControllerSeen)
    {
        SDL_GameController* controller = SDL_GameControllerOpen(0);
        if (controller != nullptr && SDL_GameControllerGetAttached(controller))
            mController = controller;
        else
            std::cout << "SDL_GetError() = " << SDL_GetError() << std::endl;
        SDL_GameControllerEventState(SDL_ENABLE);
    }
    mButtons.fill(false);
    mPrevButtons.fill(false);
    mAxes.fill(0);
    mPrevAxes.fill(0);
}

void InputManager::SetKeyStateSource(KeyStateSource source)
{
    mKeyStateSource = std::move(source);
}

void InputManager::SetMouseStateSource(MouseStateSource source)
{
    mMouseStateSource = std::move(source);
}

bool InputManager::KeyDown(int scancode) const
{
    return ValidScancode(scancode) && mKeyDown[scancode];
}

bool InputManager::KeyTriggered(int scancode)
{
    // The held flag allows one report per press: the first query sets it, and later ones stop here
    // until HandleKey sees the key go up.
    if (!ValidScancode(scancode) || mKeyHeld[scancode] || mKeyState == nullptr)
        return false;
    const bool down = mKeyState[scancode] != 0;
    if (down)
        mKeyHeld[scancode] = true;
    return down;
}

bool InputManager::KeyReleased(int scancode) const
{
    // If a key goes up and down again within one poll, this reads true until KeyTriggered reports
    // the new press and marks the key held.
    return ValidScancode(scancode) && !mKeyHeld[scancode] && mKeyReleased[scancode];
}

bool InputManager::ShiftDown() const
{
    // The modifier scancodes, 224 to 231, lie inside the table, so they need no range check.
    return mKeyDown[SDL_SCANCODE_LSHIFT] || mKeyDown[SDL_SCANCODE_RSHIFT];
}

bool InputManager::CtrlDown() const
{
    return mKeyDown[SDL_SCANCODE_LCTRL] || mKeyDown[SDL_SCANCODE_RCTRL];
}

bool InputManager::AltDown() const
{
    return mKeyDown[SDL_SCANCODE_LALT] || mKeyDown[SDL_SCANCODE_RALT];
}

bool InputManager::ButtonTriggered(int button)
{
    if (mController == nullptr || !ValidButton(button))
        return false;
    // A press shows here in the frame whose poll saw it; by the next poll it has been copied into
    // mPrevButtons or cleared by the line below. A button kept down therefore does not trigger
    // again.
    const bool triggered = mButtons[button] && !mPrevButtons[button];
    mButtons[button] = false;
    return triggered;
}

float InputManager::AxisValue(int axis) const
{
    if (mController == nullptr || !ValidAxis(axis))
        return 0.0f;
    // The raw -32768 gives exactly -1, while 32767 stays just under 1.
    return static_cast<float>(mAxes[axis]) * kAxisScale;
}

// --- mouse to world ------------------------------------------------------------

Vec2 MouseToWorld(const Camera* camera)
{
    int width = 0;
    int height = 0;
    GraphicsManager::GetInstance()->WindowSize(width, height);
    return MouseToWorld(camera, *InputManager::GetInstance(), width, height);
}

// The inverse of what the frame draws: the cursor's place in the letterbox
// box of the window as u, v in 0..1 from the box's top left, then
// the inverse of Camera::ViewProjMatrix, which puts the view's centre at the
// owner's local position, turned by its local rotation.
Vec2 MouseToWorld(const Camera* camera, const InputManager& input, int windowWidth,
                  int windowHeight)
{
    if (camera == nullptr)
        return {};

    // A camera without an owner or a transform keeps these defaults and counts as unrotated.
    Vec2 position;
    float rotation = 0.0f;
    const ZGameObject* owner = camera->mOwner;
    if (owner != nullptr && owner->mTransform != nullptr)
    {
        const Transform& local = owner->mTransform->mLocal;
        position = {local.positionX, local.positionY};
        rotation = local.rotation;
    }

    const Viewport box = LetterboxViewport(windowWidth, windowHeight);
    // Written as negated comparisons so that a NaN size also returns here, before the divisions.
    if (!(box.width > 0.0f) || !(box.height > 0.0f))
        return position; // no window to point into
    const float u = (static_cast<float>(input.mMouseX) - box.x) / box.width;
    const float v = (static_cast<float>(input.mMouseY) - box.y) / box.height;
    // Window y grows downwards and view y upwards, hence the swapped subtraction. In an 800 by 600
    // box at 0, 0 the cursor 600, 150 gives u 0.75 and v 0.25; with a 16 by 12 view rectangle that
    // is 4 right of the centre and 3 above it.
    const float viewX = (u - 0.5f) * camera->mViewRect.x;
    const float viewY = (0.5f - v) * camera->mViewRect.y;
    const float c = std::cos(rotation);
    const float s = std::sin(rotation);
    // Rotates the offset, then moves it to the camera: an offset of 4, 3 under a quarter turn
    // becomes -3, 4.
    return {position.x + c * viewX - s * viewY, position.y + s * viewX + c * viewY};
}
