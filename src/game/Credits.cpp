/*
 * Activating this menu item spawns the fader for the credits.
 */
#include "game/Credits.h"

void Credits::Activate()
{
    SpawnFader("FaderToCredits.json");
}
