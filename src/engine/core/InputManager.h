#pragma once
#include "basictypes/Vec2.h"
#include "core/ISystem.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>

class Camera;

// Drains SDL's event queue once per frame and keeps the tables of the
// keyboard, the mouse and one game controller that the loop, the scripts, the
// menus and the editor query. Scancodes index the key tables directly.
class InputManager : public ISystem
{
public:
    ZENTRIK_TYPE(InputManager, ISystem)
    ZENTRIK_SYSTEM(InputManager)

    static constexpr int kKeyCount = 283;   // valid scancodes are 0..282
    static constexpr int kButtonCount = 15; // pad buttons A..D-pad right
    static constexpr int kAxisCount = 6;    // sticks and triggers
    static constexpr int kDeadZone = 5000;  // axis values within +-5000 read as 0

    // Where the live keyboard state comes from: an array indexed by scancode,
    // at least kKeyCount entries long, that stays valid.
    using KeyStateSource = std::function<const Uint8*()>;
    // Where the mouse state comes from: writes the position in window pixels
    // and returns SDL's button mask.
    using MouseStateSource = std::function<Uint32(int* x, int* y)>;

    // The frame's poll: BeginPoll, then HandleEvent for every pending event.
    void PollEvents();
    // The poll's first step: clears the per-frame fields (wheel, released
    // keys, last character), keeps last frame's pad tables in mPrevButtons
    // and mPrevAxes, and reads the mouse.
    void BeginPoll();
    // Handles one event as PollEvents does: quit request, window focus
    // (losing it pauses every playing sound channel), keys, mouse, pad.
    void HandleEvent(const SDL_Event& event);

    // Opens game controller 0 when there is one.
    void InitController();

    // Null restores SDL's own state (SDL_GetKeyboardState, SDL_GetMouseState).
    // Tests feed synthetic events and a matching state through these, since
    // pushed events do not change SDL's state.
    void SetKeyStateSource(KeyStateSource source);
    void SetMouseStateSource(MouseStateSource source);

    bool KeyDown(int scancode) const;
    // True once per press: the first query while SDL's live state has the key
    // down; false again until the key is released.
    bool KeyTriggered(int scancode);
    // True in the frame whose poll saw the key go up.
    bool KeyReleased(int scancode) const;
    bool ShiftDown() const;
    bool CtrlDown() const;
    bool AltDown() const;
    // A pad button pressed since the last poll; the query clears it, so only
    // the first query of the frame sees the press.
    bool ButtonTriggered(int button);
    // The pad axis in -1..1 (the raw value / 32768); 0 without a controller.
    float AxisValue(int axis) const;

    std::array<bool, kKeyCount> mKeyDown{};
    std::array<bool, kKeyCount> mKeyReleased{}; // cleared at the start of every poll
    std::array<bool, kKeyCount> mKeyHeld{};     // repeat seen or press reported; cleared by key-up
    const Uint8* mKeyState = nullptr; // the live keyboard state; null until the first key event
    std::int32_t mLastChar = 0;       // key code of this frame's last key-down in 33..121, else 0

    bool mLeftDown = false;
    bool mMiddleDown = false;
    bool mRightDown = false;
    float mWheel = 0.0f;      // vertical amount of this frame's last wheel event, else 0
    Uint32 mMouseButtons = 0; // SDL button mask of the last mouse-state read
    std::int32_t mMouseX = 0; // window pixels, read at poll start and at each button release
    std::int32_t mMouseY = 0;
    std::int32_t mPressX = 0; // window pixels at the last button press
    std::int32_t mPressY = 0;
    bool mLeftReleased = true; // released since its last press; no press yet counts
    bool mMiddleReleased = false;
    bool mRightReleased = false;

    std::array<bool, kButtonCount> mButtons{};
    std::array<std::int32_t, kAxisCount> mAxes{};  // raw values, 0 inside the dead zone
    std::array<bool, kButtonCount> mPrevButtons{}; // mButtons at the start of the poll
    std::array<std::int32_t, kAxisCount> mPrevAxes{};
    SDL_GameController* mController = nullptr; // controller 0, null without one; never closed
    bool mControllerSeen = false; // InitController found a game controller at joystick 0

private:
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void HandleKey(const SDL_KeyboardEvent& event, bool down);
    void HandleMouseButton(const SDL_MouseButtonEvent& event, bool down);
    void HandleAxis(const SDL_ControllerAxisEvent& event);
    void HandleButton(const SDL_ControllerButtonEvent& event);
    // The event comes from our controller's joystick.
    bool FromController(SDL_JoystickID which) const;
    Uint32 ReadMouse(std::int32_t& x, std::int32_t& y) const;

    KeyStateSource mKeyStateSource;
    MouseStateSource mMouseStateSource;
};

// The mouse position in world coordinates as seen through `camera`, in the
// current window: the inverse of the frame's drawing through the window's
// letterbox box, so a point in the bars lies outside the camera's view. (0, 0)
// for a null camera; the camera's position for a window of no size.
Vec2 MouseToWorld(const Camera* camera);
// The same with the mouse of `input` and a window of the given pixel size.
Vec2 MouseToWorld(const Camera* camera, const InputManager& input, int windowWidth,
                  int windowHeight);
