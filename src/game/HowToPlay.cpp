/*
 * Raises the flag that HowToPlayImage reads to show its picture and clears when it closes.
 */
#include "game/HowToPlay.h"

#include "core/GlobalFlags.h"

void HowToPlay::Activate()
{
    if (!gHowToPlayShown)
        gHowToPlayShown = true;
}
