#include "core/GlobalFlags.h"

bool gQuitRequested = false;
bool gWindowActive = true;
bool gPaused = false;
bool gPauseMenuShown = true;
bool gOptionsMenuShown = false;
bool gSkipFrameEnd = false;
