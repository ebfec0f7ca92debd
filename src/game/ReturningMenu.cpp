/*
 * Ties the shared dialog pass to gReturnDialogShown and its own highlight.
 */
#include "game/ReturningMenu.h"

#include "core/GlobalFlags.h"

void ReturningMenu::UpdateMenu()
{
    UpdateDialog(gReturnDialogShown, "Purple5", "Purple5.json");
}
