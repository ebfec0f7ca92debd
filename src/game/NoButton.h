#pragma once
#include "game/OptComp.h"

// Quit dialog's No: closes the dialog.
class NoButton : public OptComp
{
public:
    ZENTRIK_TYPE(NoButton, OptComp)

    void Activate() override;
};
