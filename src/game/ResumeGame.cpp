/*
 * Clears the pause flag together with both menu flags.
 */
#include "game/ResumeGame.h"

#include "core/GlobalFlags.h"

void ResumeGame::Activate()
{
    gPaused = false;
    gPauseMenuShown = false;
    gOptionsMenuShown = false;
}
