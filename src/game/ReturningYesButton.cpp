/*
 * Leaves only gPauseMenuShown set of the four flags, then spawns the fade.
 */
#include "game/ReturningYesButton.h"

#include "core/GlobalFlags.h"

void ReturningYesButton::Activate()
{
    gPaused = false;
    gPauseMenuShown = true;
    gOptionsMenuShown = false;
    gReturnDialogShown = false;
    SpawnFader("FaderToManu.json");
}
