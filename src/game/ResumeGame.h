#pragma once
#include "game/OptComp.h"

// Pause-menu item: back to the game, every menu closed.
class ResumeGame : public OptComp
{
public:
    ZENTRIK_TYPE(ResumeGame, OptComp)

    void Activate() override;
};
