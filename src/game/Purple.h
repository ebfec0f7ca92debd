#pragma once
#include "game/OptComp.h"

// Marks the main and pause menu's highlight: the menu finds its highlight by this
// component. It does nothing itself.
class Purple : public OptComp
{
public:
    ZENTRIK_TYPE(Purple, OptComp)
};
