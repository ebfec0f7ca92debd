#pragma once
#include "game/OptComp.h"

// Main-menu item: fades to the credits screen.
class Credits : public OptComp
{
public:
    ZENTRIK_TYPE(Credits, OptComp)

    void Activate() override;
};
