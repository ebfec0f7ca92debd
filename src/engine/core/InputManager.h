#pragma once
#include "core/ISystem.h"

#include <SDL.h>

#include <array>
#include <cstdint>

// Drains SDL's event queue once per frame and keeps the keyboard tables the
// loop and the scripts query. Scancodes index the tables directly.
class InputManager : public ISystem
{
public:
    ZENTRIK_TYPE(InputManager, ISystem)
    ZENTRIK_SYSTEM(InputManager)

    static constexpr int kKeyCount = 283; // valid scancodes are 0..282
    static constexpr int kButtonCount = 15;

    // The frame's poll: quit request, window focus (losing it pauses every
    // playing sound channel) and the key tables.
    void PollEvents();
    // Handles one event as PollEvents does; PollEvents calls it per event.
    void HandleEvent(const SDL_Event& event);

    // Opens game controller 0 when there is one.
    void InitController();

    bool KeyDown(int scancode) const;
    // True once per press: the first query while the key is down; false again
    // until the key is released.
    bool KeyTriggered(int scancode);
    // True in the frame whose poll saw the key go up.
    bool KeyReleased(int scancode) const;
    bool ShiftDown() const;
    bool CtrlDown() const;
    bool AltDown() const;
    // A pad button pressed since the last poll; the query clears it.
    bool ButtonTriggered(int button);

    std::array<bool, kKeyCount> mKeyDown{};
    std::array<bool, kKeyCount> mKeyReleased{};
    std::array<bool, kKeyCount> mKeyHeld{};
    const Uint8* mKeyState = nullptr; // SDL's live keyboard state; null until the first key event
    std::int32_t mLastChar = 0;       // key code of this frame's last key-down in 33..121, else 0

    std::array<bool, kButtonCount> mButtons{};
    std::array<bool, kButtonCount> mPrevButtons{};
    SDL_GameController* mController = nullptr; // controller 0, null without one
    bool mControllerSeen = false;

private:
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void HandleKey(const SDL_KeyboardEvent& event, bool down);
    void HandleButton(const SDL_ControllerButtonEvent& event);
};
