/*
 * Starting values are constants, so they hold before any constructor of a global runs.
 */
#include "core/GlobalFlags.h"

bool gQuitRequested = false;
bool gWindowActive = true;
bool gPaused = false;
bool gPauseMenuShown = true;
bool gOptionsMenuShown = false;
bool gQuitDialogShown = false;
bool gReturnDialogShown = false;
bool gHowToPlayShown = false;
bool gSkipFrameEnd = false;
