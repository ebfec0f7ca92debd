#pragma once
#include "game/OptComp.h"

// Return dialog's No: closes the dialog.
class ReturningNoButton : public OptComp
{
public:
    ZENTRIK_TYPE(ReturningNoButton, OptComp)

    void Activate() override;
};
