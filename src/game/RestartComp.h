#pragma once
#include "game/OptComp.h"

// Pause-menu item: restarts the level through the restart fade (the first
// "Fader"-tagged object's Fader) and unpauses; the options flag stays.
class RestartComp : public OptComp
{
public:
    ZENTRIK_TYPE(RestartComp, OptComp)

    void Activate() override;
};
