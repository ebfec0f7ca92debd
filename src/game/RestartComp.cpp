#include "game/RestartComp.h"

#include "core/GlobalFlags.h"
#include "core/WorldQueries.h"
#include "core/ZGameObject.h"
#include "game/Fader.h"

#include <vector>

void RestartComp::Activate()
{
    const std::vector<ZGameObject*> tagged = FindAllWithTag("Fader");
    // The editor's "Remove Fader" keeps the tag: such an object restarts
    // nothing.
    if (!tagged.empty())
        if (Fader* fader = tagged.front()->GetComponent<Fader>())
            fader->Restart();
    gPaused = false;
    gPauseMenuShown = false;
}
