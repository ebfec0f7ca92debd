#pragma once
// A level with the four menus as the game builds them: a pause menu, the
// options, the quit and the return dialog, each an object tagged "MenuComp"
// whose children are its items, and the four highlights already placed.
// Sprites are attached without Initialize: the menus only flip their flags.
#include "core/FrameRateController.h"
#include "core/GlobalFlags.h"
#include "core/InputCodes.h"
#include "core/InputManager.h"
#include "core/TransformComp.h"
#include "core/WorldQueries.h"
#include "game/MenuComp.h"
#include "game/OptComp.h"
#include "game/OptionsMenuComp.h"
#include "game/Purple.h"
#include "game/Purple2.h"
#include "game/Purple4.h"
#include "game/Purple5.h"
#include "game/QuitMenu.h"
#include "game/ReturningMenu.h"
#include "graphics/Renderable.h"
#include "support/AttachUninitialised.h"
#include "support/ScopedFrameTime.h"
#include "support/TestKeyboard.h"
#include "support/WorldFixture.h"

#include <SDL.h>

#include <functional>
#include <initializer_list>
#include <string>

// An item whose Activate counts and runs what the test gives it.
class TestMenuItem : public OptComp
{
public:
    ZENTRIK_TYPE(TestMenuItem, OptComp)

    void Activate() override
    {
        ++mActivations;
        if (mAction)
            mAction();
    }

    int mActivations = 0;
    std::function<void()> mAction;
};

class MenuTestWorld : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        ResetFlags();
        InputManager::GetInstance()->SetMouseStateSource(
            [](int* x, int* y)
            {
                *x = 0;
                *y = 0;
                return Uint32{0};
            });
        mSpace = NewSpace("Main");
    }
    void TearDown() override
    {
        InputManager::GetInstance()->SetMouseStateSource(nullptr);
        ResetFlags();
        WorldFixture::TearDown();
    }

    static void ResetFlags()
    {
        gPaused = false;
        gPauseMenuShown = true;
        gOptionsMenuShown = false;
        gQuitDialogShown = false;
        gReturnDialogShown = false;
        gHowToPlayShown = false;
    }

    template <class Menu> Menu* MakeMenu(const std::string& name, float z)
    {
        ZGameObject* object = ChildOf(mSpace, name);
        object->mTags.push_back("MenuComp");
        object->mTransform->mLocal.zOrder = z;
        return AttachUninitialised<Menu>(object);
    }

    // An item of `menu` at (x, y), scaled (2, 1), with a sprite.
    TestMenuItem* AddItem(ZGameObject* menu, const std::string& name, float x, float y, float z,
                          std::function<void()> action = {})
    {
        ZGameObject* item = ChildOf(menu, name);
        Transform& local = item->mTransform->mLocal;
        local.positionX = x;
        local.positionY = y;
        local.scaleX = 2.0f;
        local.scaleY = 1.0f;
        local.zOrder = z;
        AttachUninitialised<Renderable>(item);
        auto* script = AttachUninitialised<TestMenuItem>(item);
        script->mAction = std::move(action);
        return script;
    }

    template <class Marker> ZGameObject* AddHighlight(const std::string& name)
    {
        ZGameObject* highlight = ChildOf(mSpace, name);
        AttachUninitialised<Renderable>(highlight);
        AttachUninitialised<Marker>(highlight);
        return highlight;
    }

    static bool Shown(const ZGameObject* object)
    {
        return object->GetComponent<Renderable>()->mVisible;
    }

    // One pass of the menus after a poll in which each key of `held` is down:
    // pressed at the first pass, repeated by the keyboard at every later one.
    void Pass(std::initializer_list<int> held = {})
    {
        InputManager* input = InputManager::GetInstance();
        input->BeginPoll();
        for (int key : held)
        {
            if (!input->mKeyDown[static_cast<std::size_t>(key)] &&
                !input->mKeyHeld[static_cast<std::size_t>(key)])
                mKeys.Press(key);
            else
                input->HandleEvent(KeyDown(key));
        }
        UpdateAllTransforms();
        UpdateAllMenus();
    }

    // A pass whose poll saw the pad's A go down; it stays down after.
    void PassPressingA()
    {
        InputManager* input = InputManager::GetInstance();
        input->BeginPoll();
        input->mButtons[kPadButtonA] = true;
        UpdateAllTransforms();
        UpdateAllMenus();
    }

    static SDL_Event KeyDown(int scancode)
    {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.repeat = 1;
        event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
        return event;
    }

    TestKeyboard mKeys;
    ScopedFrameTime mFrameTime{1.0 / 60.0};
    Space* mSpace = nullptr;
};
