#pragma once
#include "resourcemanager/IResource.h"
#include "resourcemanager/SoundRecord.h"

#include <memory>
#include <string>

// A sound file as a resource: its path (the IResource part) and the record of
// its decoded sound.
class MAudio : public IResource
{
public:
    MAudio(std::string path, std::unique_ptr<SoundRecord> record);

    // The record, or null when no sound was created (no sound system, or a
    // missing or undecodable file); playing a null record does nothing.
    SoundRecord* Record() const { return mSoundRecord.get(); }

    // Owned here and freed only with this MAudio, which the manager keeps
    // until exit. The decoded samples belong to the sound system.
    std::unique_ptr<SoundRecord> mSoundRecord;
};
