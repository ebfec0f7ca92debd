/*
 * Raises the quit dialog flag and drops the options menu flag.
 */
#include "game/ExitComp.h"

#include "core/GlobalFlags.h"

void ExitComp::Activate()
{
    gQuitDialogShown = true;
    gOptionsMenuShown = false;
}
