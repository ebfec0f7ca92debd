#pragma once
#include "game/OptionsMenuComp.h"

// The dialog that asks whether to return to the main menu: a horizontal list
// shown while gReturnDialogShown is set.
class ReturningMenu : public OptionsMenuComp
{
public:
    ZENTRIK_TYPE(ReturningMenu, OptionsMenuComp)

    void UpdateMenu() override;
};
