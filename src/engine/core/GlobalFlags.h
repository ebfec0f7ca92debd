#pragma once
// Process-wide flags through which the loop, the input manager, the level
// loader, the game manager and the menus talk to each other. One thread, so
// plain globals.

extern bool gQuitRequested;     // the loop ends after the current pass
extern bool gWindowActive;      // false: a pass only polls events and keeps the rate
extern bool gPaused;            // game step skipped; sounds at half volume
extern bool gPauseMenuShown;    // every "MenuComp" object shows its sprite
extern bool gOptionsMenuShown;  // the options menu is open
extern bool gQuitDialogShown;   // the quit dialog is open
extern bool gReturnDialogShown; // the return-to-main-menu dialog is open
extern bool gHowToPlayShown;    // the how-to-play picture is shown
extern bool gSkipFrameEnd;      // a level load ended this pass's frame timing already
