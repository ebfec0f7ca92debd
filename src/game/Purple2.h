#pragma once
#include "game/OptComp.h"

// Marks the options menu's highlight: the menu finds its highlight by this
// component. It does nothing itself.
class Purple2 : public OptComp
{
public:
    ZENTRIK_TYPE(Purple2, OptComp)
};
