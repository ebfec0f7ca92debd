#pragma once
// A test fixture `Base` with a virtual game controller as the input manager's
// controller 0 for the test's length; the test is skipped where SDL cannot
// make one.
#include "core/InputManager.h"

#include <SDL.h>
#include <gtest/gtest.h>

template <class Base> class WithVirtualPad : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        mInitialised = true;
        mDevice = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                            SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        if (mDevice < 0)
            GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
        mPad = SDL_GameControllerOpen(mDevice);
        ASSERT_NE(mPad, nullptr) << SDL_GetError();
        InputManager::GetInstance()->mController = mPad;
    }
    void TearDown() override
    {
        InputManager::GetInstance()->mController = nullptr;
        if (mPad != nullptr)
            SDL_GameControllerClose(mPad);
        if (mDevice >= 0)
            SDL_JoystickDetachVirtual(mDevice);
        if (mInitialised)
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        Base::TearDown();
    }

    bool mInitialised = false;
    int mDevice = -1;
    SDL_GameController* mPad = nullptr;
};
