#pragma once
// The keyboard and pad tables as a test sets them: while it exists, the input
// manager reads this object's live key state, and Press and Release leave the
// tables as the poll of a key event would. Everything is cleared at both ends.
#include "core/InputManager.h"

#include <SDL.h>

#include <array>
#include <cstddef>

class TestKeyboard
{
public:
    TestKeyboard()
    {
        InputManager* input = InputManager::GetInstance();
        input->SetKeyStateSource([this] { return mLive.data(); });
        input->mKeyState = mLive.data();
        Clear();
    }
    ~TestKeyboard()
    {
        Clear();
        InputManager* input = InputManager::GetInstance();
        input->SetKeyStateSource(nullptr);
        input->mKeyState = nullptr;
    }
    TestKeyboard(const TestKeyboard&) = delete;
    TestKeyboard& operator=(const TestKeyboard&) = delete;

    void Press(int scancode)
    {
        mLive[Index(scancode)] = 1;
        InputManager::GetInstance()->mKeyDown[Index(scancode)] = true;
    }
    // As the key-up event leaves the tables.
    void Release(int scancode)
    {
        InputManager* input = InputManager::GetInstance();
        mLive[Index(scancode)] = 0;
        input->mKeyDown[Index(scancode)] = false;
        input->mKeyHeld[Index(scancode)] = false;
    }
    // The live state alone, before the key-up event arrives.
    void LetGoUnseen(int scancode) { mLive[Index(scancode)] = 0; }

    // No key, button or axis down.
    void Clear()
    {
        InputManager* input = InputManager::GetInstance();
        mLive.fill(0);
        input->mKeyDown.fill(false);
        input->mKeyHeld.fill(false);
        input->mKeyReleased.fill(false);
        input->mButtons.fill(false);
        input->mPrevButtons.fill(false);
        input->mAxes.fill(0);
        input->mPrevAxes.fill(0);
    }

private:
    static std::size_t Index(int scancode) { return static_cast<std::size_t>(scancode); }

    std::array<Uint8, SDL_NUM_SCANCODES> mLive{};
};
