/*
 * Takes over the path and the record, which may be null.
 */
#include "resourcemanager/MAudio.h"

#include <utility>

MAudio::MAudio(std::string path, std::unique_ptr<SoundRecord> record)
    : IResource(std::move(path)), mSoundRecord(std::move(record))
{
}
