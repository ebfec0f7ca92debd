#include "core/InputManager.h"

#include "audio/ChannelPool.h"
#include "core/GlobalFlags.h"

#include <iostream>

namespace
{
bool ValidScancode(int scancode)
{
    return scancode >= 0 && scancode < InputManager::kKeyCount;
}
} // namespace

void InputManager::PollEvents()
{
    mKeyReleased.fill(false);
    mLastChar = 0;
    mPrevButtons = mButtons;

    SDL_Event event;
    while (SDL_PollEvent(&event))
        HandleEvent(event);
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
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        HandleButton(event.cbutton);
        break;
    default:
        break;
    }
}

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
    mKeyState = SDL_GetKeyboardState(nullptr);
    const int scancode = event.keysym.scancode;
    if (!ValidScancode(scancode))
        return;
    if (down)
    {
        if (mKeyDown[scancode])
            mKeyHeld[scancode] = true;
        mKeyDown[scancode] = true;
        if (event.keysym.sym >= 33 && event.keysym.sym <= 121)
            mLastChar = event.keysym.sym;
    }
    else
    {
        mKeyReleased[scancode] = true;
        mKeyDown[scancode] = false;
        mKeyHeld[scancode] = false;
    }
}

void InputManager::HandleButton(const SDL_ControllerButtonEvent& event)
{
    if (mController == nullptr ||
        event.which != SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(mController)))
        return;
    // SDL reports more buttons than the table holds; those are not ours.
    if (event.button >= kButtonCount)
        return;
    mButtons[event.button] = event.state == SDL_PRESSED;
}

void InputManager::InitController()
{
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
}

bool InputManager::KeyDown(int scancode) const
{
    return ValidScancode(scancode) && mKeyDown[scancode];
}

bool InputManager::KeyTriggered(int scancode)
{
    if (!ValidScancode(scancode) || mKeyHeld[scancode] || mKeyState == nullptr)
        return false;
    const bool down = mKeyState[scancode] != 0;
    if (down)
        mKeyHeld[scancode] = true;
    return down;
}

bool InputManager::KeyReleased(int scancode) const
{
    return ValidScancode(scancode) && !mKeyHeld[scancode] && mKeyReleased[scancode];
}

bool InputManager::ShiftDown() const
{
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
    if (mController == nullptr || button < 0 || button >= kButtonCount)
        return false;
    const bool triggered = mButtons[button] && !mPrevButtons[button];
    mButtons[button] = false;
    return triggered;
}
