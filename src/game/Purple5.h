#pragma once
#include "game/OptComp.h"

// Marks the return dialog's highlight: the menu finds its highlight by this
// component. It does nothing itself.
class Purple5 : public OptComp
{
public:
    ZENTRIK_TYPE(Purple5, OptComp)
};
