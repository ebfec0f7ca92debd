/*
 * Tells how long a sound is through its weak link to the clip, so a handle that outlives its
 * system gets an error.
 */
#include "soundlib/Sound.h"

#include "soundlib/Clip.h"

namespace soundlib
{
Result Sound::GetLength(unsigned* outFrames) const noexcept
{
    if (outFrames == nullptr)
    {
        return kErrInvalidParam;
    }
    *outFrames = 0;
    const std::shared_ptr<const Clip> clip = mClip.lock();
    if (!clip)
    {
        return kErrInvalidHandle;
    }
    *outFrames = static_cast<unsigned>(clip->Frames());
    return kOk;
}
} // namespace soundlib
