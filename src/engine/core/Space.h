#pragma once
#include "core/ZGameObject.h"

// A top-level object that is one layer of the level: its own camera and
// render lists. A space's mSpace is itself. Registered with the renderer for
// its whole life; when destroyed, the physics, collision and audio systems
// drop the lists they keep for it.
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

    // Builds, once, the mask space "Mask" + name whose camera renders this
    // space's lights into a window-sized target, and makes the space's
    // camera use that target as its light mask. The mask camera shares the
    // space camera's transform and draws just before it. A space without a
    // camera object gets nothing.
    void CreateMask();
};
