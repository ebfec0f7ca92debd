/*
 * Flips the shared options flag, so a second confirm undoes the first.
 */
#include "game/OptionsButton.h"

#include "core/GlobalFlags.h"

void OptionsButton::Activate()
{
    gOptionsMenuShown = !gOptionsMenuShown;
}
