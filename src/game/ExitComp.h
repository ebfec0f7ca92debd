#pragma once
#include "game/OptComp.h"

// Menu item: asks whether to quit, in place of the options.
class ExitComp : public OptComp
{
public:
    ZENTRIK_TYPE(ExitComp, OptComp)

    void Activate() override;
};
