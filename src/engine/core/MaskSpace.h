#pragma once
#include "core/Space.h"

// A space built only to render a camera's light mask. Never saved; objects
// under it get their world block from their linked object, not from it.
// Unlike a level space its mSpace is null.
class MaskSpace : public Space
{
public:
    ZENTRIK_TYPE(MaskSpace, IBase)

    MaskSpace();
};
