#pragma once
// The program's start-up, one pass of its frame loop, and its shutdown.
#include <SDL.h>

class Editor;
class Factory;
class InputManager;

// Set by StartUp from the "--editor" argument: the program starts in edit
// mode and F1 ends a play-test.
extern bool gEditorRun;

// The creators that no system registers itself, in their fixed order.
void RegisterMainCreators(Factory& factory);

// Creates every system in its fixed order, redirects standard output into the
// console buffer, opens the window (a failure ends the process with code 1),
// loads the splash level and enters play mode (edit mode for an editor run)
// on desktop full screen. Returns the window.
SDL_Window* StartUp(bool editorRun = false);

// One frame: poll events; while the window has focus, the play-mode step
// (pause toggle, game step, always-ticked scripts, audio, menus), rendering,
// the editor, deferred deletions and the buffer swap; then the frame limiter,
// unless a level load already ended this frame.
void RunFrame(SDL_Window* window);

// Tears the systems down in their fixed order and gives standard output back.
void ShutDown();

// Escape on release or the pad's Start on press toggles the pause; a pause
// opens the pause menu and always closes the options menu.
void HandlePauseToggle(InputManager& input);

// In an editor run, F1 let go while playing does what the play button's "||"
// does: back to editing, the world as it is, the snapshot kept.
void HandlePlayTestKey(InputManager& input, Editor& editor);

// One game step: game flow, physics and collision, the ticked scripts.
void RunGameStep();
