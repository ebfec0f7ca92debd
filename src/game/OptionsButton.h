#pragma once
#include "game/OptComp.h"

// Opens the options, or closes them when they are open (the same item
// serves in the pause menu and as the options' Back).
class OptionsButton : public OptComp
{
public:
    ZENTRIK_TYPE(OptionsButton, OptComp)

    void Activate() override;
};
