/*
 * Clears the shared flag that keeps the quit dialog shown.
 */
#include "game/NoButton.h"

#include "core/GlobalFlags.h"

void NoButton::Activate()
{
    gQuitDialogShown = false;
}
