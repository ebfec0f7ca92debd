#pragma once
#include "game/OptComp.h"

// Marks the sub-menu highlight of the options; hides it while the options
// are closed.
class Purple3 : public OptComp
{
public:
    ZENTRIK_TYPE(Purple3, OptComp)

    void Update() override;
};
