#pragma once
#include "game/OptComp.h"

// Marks the quit dialog's highlight: the menu finds its highlight by this
// component. It does nothing itself.
class Purple4 : public OptComp
{
public:
    ZENTRIK_TYPE(Purple4, OptComp)
};
