#pragma once
#include "game/Animator.h"

#include <string>

// Base of the menu items: a menu calls Activate of its selected item when the
// player confirms it. The items keep the default script steps and panel.
class OptComp : public Animator
{
public:
    ZENTRIK_TYPE(OptComp, Animator)

    // The item's action; nothing here.
    virtual void Activate();

protected:
    // Spawns the fade archetype `fileName` into the owner's space over the
    // screen: Z-order 50, at the owner's local position, 800 x 400, then
    // sorts the space's children by Z-order. An archetype that cannot be
    // loaded spawns nothing.
    void SpawnFader(const std::string& fileName) const;
};
