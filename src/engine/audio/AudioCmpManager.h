#pragma once
#include "core/ISystem.h"

// Plays the sound emitters of the level, faded by distance to the listeners.
class AudioCmpManager : public ISystem
{
public:
    ZENTRIK_TYPE(AudioCmpManager, ISystem)
    ZENTRIK_SYSTEM(AudioCmpManager)

    void Update() override;
};
