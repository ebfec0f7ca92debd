/*
 * Passes -1 to ExitProcess when activated, which ends the process.
 */
#include "game/YesButton.h"

#include "core/ProcessExit.h"

void YesButton::Activate()
{
    ExitProcess(-1);
}
