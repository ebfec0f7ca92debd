#pragma once
#include "game/OptComp.h"

// Quit dialog's Yes: ends the process at once, saving nothing.
class YesButton : public OptComp
{
public:
    ZENTRIK_TYPE(YesButton, OptComp)

    void Activate() override;
};
