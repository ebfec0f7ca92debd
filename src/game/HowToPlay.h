#pragma once
#include "game/OptComp.h"

// Menu item: shows the how-to-play picture.
class HowToPlay : public OptComp
{
public:
    ZENTRIK_TYPE(HowToPlay, OptComp)

    void Activate() override;
};
