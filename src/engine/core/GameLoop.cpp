/*
 * Brings the engine's systems up, steps them once per pass and tears them down. StartUp has to
 * come before RunFrame, which uses the window it returns and the systems it initialises. Within a
 * pass, input is polled first, the play-mode step moves the world, rendering draws the result, and
 * the editor draws on top. The global flags carry pause, quit and level-load requests between
 * these stages, so the order in which they are set and tested matters.
 */
#include "core/GameLoop.h"

#include "audio/AudioCmpManager.h"
#include "audio/ChannelPool.h"
#include "audio/SoundEmitter.h"
#include "audio/SoundListener.h"
#include "core/FrameRateController.h"
#include "core/GlobalFlags.h"
#include "core/InputCodes.h"
#include "core/InputManager.h"
#include "core/ProcessExit.h"
#include "core/WorldQueries.h"
#include "core/ZObjectManager.h"
#include "editor/Editor.h"
#include "editor/ImGuiGlue.h"
#include "editor/PlayTest.h"
#include "editor/Tilemap.h"
#include "factory/Factory.h"
#include "game/AnimatorMGR.h"
#include "game/CrunchyFloor.h"
#include "game/GameManager.h"
#include "game/GameplaySound.h"
#include "game/Guide.h"
#include "game/LightSwitch.h"
#include "game/MenuComp.h"
#include "game/VasijaComp.h"
#include "graphics/DebugLineBuffer.h"
#include "graphics/GraphicsManager.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"
#include "resourcemanager/ResourceManager.h"

#include <SDL.h>

#include <string>

bool gEditorRun = false;

void RegisterMainCreators(Factory& factory)
{
    RegisterCreator<SoundEmitter>(factory);
    RegisterCreator<SoundListener>(factory);
    RegisterCreator<Tilemap>(factory);
    RegisterCreator<MenuComp>(factory);
    RegisterCreator<GameplaySound>(factory);
    RegisterCreator<CrunchyFloor>(factory);
    RegisterCreator<VasijaComp>(factory);
    RegisterCreator<LightSwitch>(factory);
    RegisterCreator<Guide>(factory);
}

namespace
{
constexpr int kScancodeF1 = 58;

void CreateSystems()
{
    ResourceManager::GetInstance()->Initialize();
    RegisterMainCreators(*Factory::GetInstance());

    // The results are dropped: these calls are here to fix the order in which the systems are
    // created.
    Editor::GetInstance();
    GameManager::GetInstance();
    CollisionSystem::GetInstance();
    PhysicsSystem::GetInstance();
    GraphicsManager::GetInstance();

    InputManager* input = InputManager::GetInstance();
    input->Initialize();
    input->InitController();

    StartSoundSystem();
    AudioCmpManager::GetInstance();
}

// Runs on every focused pass that is paused or in edit mode, so a restart or respawn requested
// earlier does not carry over into the next game step.
void ForgetPlayer()
{
    GameManager* game = GameManager::GetInstance();
    game->mPlayer = nullptr;
    game->mRestartRequested = false;
    game->mRespawnRequested = false;
    game->mFadeInRunning = false;
    game->mFadesArmed = true;
}

// Play mode, paused or not: the game step unless paused, then what runs
// even while paused.
void RunPlayMode(InputManager& input)
{
    SDL_ShowCursor(SDL_DISABLE);
    // Handled before the test of gPaused, so a pause or its end already counts in this pass.
    HandlePauseToggle(input);
    if (!gPaused)
        RunGameStep();
    AnimatorMGR::GetInstance()->TickAlways();
    AudioCmpManager::GetInstance()->Update();
    UpdateAudio();
    UpdateAllMenus();
}
} // namespace

SDL_Window* StartUp(bool editorRun)
{
    gEditorRun = editorRun;
    CreateSystems();
    RedirectStandardOutput(ConsoleBuffer.rdbuf());

    FrameRateController::GetInstance()->Initialize();
    AnimatorMGR::GetInstance()->Initialize();

    GraphicsManager* graphics = GraphicsManager::GetInstance();
    graphics->CreateWindowAndContext();
    SDL_Window* window = graphics->mWindow;
    // Comes after the window and its context have been created.
    InitImGui();

    PhysicsSystem::GetInstance()->Initialize();
    CollisionSystem::GetInstance()->SetupSolver();
    graphics->Initialize();

    const std::string lastLevel = ReadLastLevelName(); // kept, never used
    (void)lastLevel;

    gObjectManager.LoadLevel("SarvoltLogo.json");
    // The load ended a frame that was never started; start timing afresh.
    FrameRateController::GetInstance()->Initialize();
    // An editor run starts in edit mode on the splash level.
    Editor::GetInstance()->mPlaying = !editorRun;
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);

    return window;
}

void RunFrame(SDL_Window* window)
{
    FrameRateController* clock = FrameRateController::GetInstance();
    InputManager* input = InputManager::GetInstance();
    Editor* editor = Editor::GetInstance();

    // EndFrame measures from this stamp, so polling, the step, drawing and the swap all count
    // towards the frame time.
    clock->mFrameStart = GetTimeSeconds();
    // Cleared before anything in the pass can load a level and set it.
    gSkipFrameEnd = false;
    input->PollEvents();

    if (gWindowActive)
    {
        // This only raises the flag; the rest of the pass still runs.
        if (input->AltDown() && input->KeyTriggered(kScancodeF4))
            gQuitRequested = true;

        if (editor->mPlaying)
        {
            RunPlayMode(*input);
            HandlePlayTestKey(*input, *editor);
        }
        else
            SDL_ShowCursor(SDL_ENABLE);

        // Tested after the play-test key, so a pass that has just gone back to editing forgets the
        // player at once.
        if (!editor->mPlaying || gPaused)
            ForgetPlayer();

        DrawDebugAxes();
        GraphicsManager::GetInstance()->RenderFrame();
        BeginImGuiFrame();
        editor->Draw();
        // The editor may have changed objects after the step's own transform update, so transforms
        // are brought up to date again.
        UpdateAllTransforms();
        // Deferred deletions wait until the step, the rendering and the editor are done with the
        // objects for this pass.
        gObjectManager.FlushDeletions();
        SDL_GL_SwapWindow(window);
    }

    // A second EndFrame in the same pass would count the frame twice and replace its measured
    // time.
    if (!gSkipFrameEnd)
        clock->EndFrame();
}

void HandlePauseToggle(InputManager& input)
{
    if (input.KeyReleased(kScancodeEscape) || input.ButtonTriggered(kPadButtonStart))
    {
        // With the options menu open during a pause, one press closes it, resumes the game and
        // hides the pause menu together.
        gOptionsMenuShown = false;
        gPaused = !gPaused;
        gPauseMenuShown = gPaused;
    }
}

void HandlePlayTestKey(InputManager& input, Editor& editor)
{
    // The editor's bar is hidden while playing: without this key a test run
    // could never end.
    if (gEditorRun && editor.mPlaying && input.KeyReleased(kScancodeF1))
        TogglePlayTest(editor);
}

void RunGameStep()
{
    FrameRateController* clock = FrameRateController::GetInstance();
    // Set anew in every step, so a different target stored elsewhere lasts only until the next
    // unpaused step.
    clock->mTargetFps = 60.0;
    clock->mTargetFrameTime = 1.0 / 60.0;

    GameManager::GetInstance()->Update();
    UpdateAllTransforms();
    // The game manager pauses for the one step of a respawn.
    if (!gPaused)
    {
        PhysicsSystem::GetInstance()->Update();
        CollisionSystem::GetInstance()->Update();
        UpdateAllTransforms();
    }
    // RunPlayMode enters only while unpaused, so a pause found here was raised within this step
    // and not by the player's toggle. In a respawn the flag goes up in the game manager's update,
    // physics and collision are skipped, and the next pass steps in full. A pause set by the
    // scripts ticked below comes after this line and therefore lasts.
    gPaused = false;
    AnimatorMGR::GetInstance()->Update();
}

void ShutDown()
{
    ResourceManager::GetInstance()->SaveResourceList("resourcefiles.json");
    GraphicsManager::GetInstance()->Shutdown();
    CollisionSystem::GetInstance()->Clear();
    ShutdownAudio();
    // From here on, text printed while objects are destroyed no longer goes to the console buffer.
    RestoreStandardOutput();
    gObjectManager.DestroyAll();
    GraphicsManager::GetInstance()->ClearAll();
    Editor::GetInstance()->ClearHistory();
}
