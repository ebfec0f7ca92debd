#pragma once
#include "game/OptComp.h"

// Pause-menu item: asks whether to return to the main menu.
class ReturnMenu : public OptComp
{
public:
    ZENTRIK_TYPE(ReturnMenu, OptComp)

    void Activate() override;
};
