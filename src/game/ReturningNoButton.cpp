/*
 * Clears only the dialog's flag; pause and menu flags stay.
 */
#include "game/ReturningNoButton.h"

#include "core/GlobalFlags.h"

void ReturningNoButton::Activate()
{
    gReturnDialogShown = false;
}
