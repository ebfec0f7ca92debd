#pragma once
#include "core/ZGameObject.h"

// A top-level object that is one layer of the level: its own camera and
// render lists. A space's mSpace is itself. Registered with the renderer for
// its whole life.
class Space : public ZGameObject
{
public:
    // Registered directly under IBase, so a space is not found as a
    // ZGameObject by record.
    ZENTRIK_TYPE(Space, IBase)

    Space();
    ~Space() override;
    Space(const Space&) = delete;
    Space& operator=(const Space&) = delete;
};
