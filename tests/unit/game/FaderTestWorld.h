#pragma once
// A world for the fade scripts' tests: the fade creators known to the
// factory (in the game's order, which fixes their type tree), a space with a
// camera, a fixed frame time, and the GameManager's flags, the editor's
// current file and the input tables put back afterwards.
#include "core/FrameRateController.h"
#include "core/InputManager.h"
#include "core/ZGameObject.h"
#include "editor/Editor.h"
#include "factory/Factory.h"
#include "game/AntiLogo.h"
#include "game/Fad.h"
#include "game/Fader.h"
#include "game/GameManager.h"
#include "game/Logo.h"
#include "game/Skipper.h"
#include "game/Warper.h"
#include "graphics/Camera.h"
#include "graphics/Renderable.h"
#include "support/TestKeyboard.h"
#include "support/WorldFixture.h"

#include <memory>
#include <string>

// The GameManager's request bytes as a test leaves them.
struct GameFlags
{
    bool restart = false;
    bool respawn = false;
    bool fadeIn = false;
    bool armed = true;
    bool levelChange = false;

    static GameFlags Read()
    {
        const GameManager& game = *GameManager::GetInstance();
        return {game.mRestartRequested, game.mRespawnRequested, game.mFadeInRunning,
                game.mFadesArmed, game.mLevelChangeRequested};
    }
    void Write() const
    {
        GameManager& game = *GameManager::GetInstance();
        game.mRestartRequested = restart;
        game.mRespawnRequested = respawn;
        game.mFadeInRunning = fadeIn;
        game.mFadesArmed = armed;
        game.mLevelChangeRequested = levelChange;
    }
};

inline void RegisterFadeCreators()
{
    Factory& factory = *Factory::GetInstance();
    RegisterCreator<Fader>(factory);
    RegisterCreator<Logo>(factory);
    RegisterCreator<Warper>(factory);
    RegisterCreator<AntiLogo>(factory);
    RegisterCreator<Fad>(factory);
    RegisterCreator<Skipper>(factory);
}

class FadeWorld : public WorldFixture
{
protected:
    // Quarter seconds are exact in float, so the timeline's moments fall on
    // steps.
    static constexpr double kStep = 0.25;

    void SetUp() override
    {
        WorldFixture::SetUp();
        RegisterFadeCreators();
        InputManager& input = *InputManager::GetInstance();
        mSavedFlags = GameFlags::Read();
        mSavedDeltaTime = FrameRateController::GetInstance()->mDeltaTime;
        mSavedFile = Editor::GetInstance()->mCurrentFile;
        mSavedController = input.mController;
        mSavedLeft = input.mLeftDown;
        mSavedRight = input.mRightDown;
        GameFlags{}.Write();
        FrameRateController::GetInstance()->mDeltaTime = kStep;
        Editor::GetInstance()->mCurrentFile = "Here.json";
        input.mController = nullptr;
        input.mLeftDown = false;
        input.mRightDown = false;

        mSpace = NewSpace("Main");
        mCamera = ChildOf(mSpace, "Camera");
        mCamera->AddComponent(std::make_unique<Camera>());
    }
    void TearDown() override
    {
        WorldFixture::TearDown();
        InputManager& input = *InputManager::GetInstance();
        input.mController = mSavedController;
        input.mLeftDown = mSavedLeft;
        input.mRightDown = mSavedRight;
        Editor::GetInstance()->mCurrentFile = mSavedFile;
        FrameRateController::GetInstance()->mDeltaTime = mSavedDeltaTime;
        mSavedFlags.Write();
    }

    // A new object in the space with a sprite (unless told otherwise) and
    // then the script T, attached as a level load attaches them.
    template <class T> T* Make(const std::string& name = "Fade", bool withSprite = true)
    {
        ZGameObject* object = ChildOf(mSpace, name);
        if (withSprite)
            object->AddComponent(std::make_unique<Renderable>());
        return static_cast<T*>(object->AddComponent(std::make_unique<T>()));
    }

    static float AlphaOf(const Fader& fader) { return fader.mRenderable->mAlpha; }
    static GameManager& Game() { return *GameManager::GetInstance(); }

    TestKeyboard mKeyboard; // the key tables, cleared at both ends
    ZGameObject* mSpace = nullptr;
    ZGameObject* mCamera = nullptr;

private:
    GameFlags mSavedFlags;
    double mSavedDeltaTime = 0.0;
    std::string mSavedFile;
    SDL_GameController* mSavedController = nullptr;
    bool mSavedLeft = false;
    bool mSavedRight = false;
};
