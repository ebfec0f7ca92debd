#pragma once
#include "game/OptComp.h"

// Main-menu item: fades to the controls screen and closes the menus.
class StartGame : public OptComp
{
public:
    ZENTRIK_TYPE(StartGame, OptComp)

    void Activate() override;
};
