/*
 * Spawns the fader, then clears the pause and menu flags.
 */
#include "game/StartGame.h"

#include "core/GlobalFlags.h"

void StartGame::Activate()
{
    SpawnFader("FaderToControls.json");
    gPaused = false;
    gPauseMenuShown = false;
    gOptionsMenuShown = false;
}
