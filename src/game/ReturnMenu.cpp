/*
 * Only raises the flag that ReturningMenu passes to its dialog.
 */
#include "game/ReturnMenu.h"

#include "core/GlobalFlags.h"

void ReturnMenu::Activate()
{
    gReturnDialogShown = true;
}
