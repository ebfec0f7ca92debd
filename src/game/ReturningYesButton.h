#pragma once
#include "game/OptComp.h"

// Return dialog's Yes: closes the dialogs and fades to the main menu, whose
// menu then shows.
class ReturningYesButton : public OptComp
{
public:
    ZENTRIK_TYPE(ReturningYesButton, OptComp)

    void Activate() override;
};
