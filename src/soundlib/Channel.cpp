/*
 * Forwards calls on a sound handle to the mixer that holds the voice. Each method locks the weak
 * pointer for the length of its call, so the mixer cannot be destroyed midway, and answers
 * kErrInvalidHandle once the mixer is gone. Whether the id still names a live voice is left to the
 * mixer.
 */
#include "soundlib/Channel.h"

#include "soundlib/Mixer.h"

namespace soundlib
{
Result Channel::SetPaused(bool paused) const noexcept
{
    const std::shared_ptr<Mixer> mixer = mMixer.lock();
    return mixer ? mixer->SetPaused(mId, paused) : kErrInvalidHandle;
}

Result Channel::SetLoopCount(int loops) const noexcept
{
    const std::shared_ptr<Mixer> mixer = mMixer.lock();
    return mixer ? mixer->SetLoopCount(mId, loops) : kErrInvalidHandle;
}

Result Channel::SetVolume(float volume) const noexcept
{
    const std::shared_ptr<Mixer> mixer = mMixer.lock();
    return mixer ? mixer->SetVolume(mId, volume) : kErrInvalidHandle;
}

Result Channel::IsPlaying(bool* out) const noexcept
{
    if (out == nullptr)
    {
        return kErrInvalidParam;
    }
    *out = false;
    const std::shared_ptr<Mixer> mixer = mMixer.lock();
    return mixer ? mixer->IsPlaying(mId, out) : kErrInvalidHandle;
}

Result Channel::GetPosition(unsigned* outFrames) const noexcept
{
    if (outFrames == nullptr)
    {
        return kErrInvalidParam;
    }
    *outFrames = 0;
    // The mixer does not write the output for a stale id, so the caller then sees the zero stored
    // above.
    const std::shared_ptr<Mixer> mixer = mMixer.lock();
    return mixer ? mixer->GetPosition(mId, outFrames) : kErrInvalidHandle;
}

Result Channel::Stop() const noexcept
{
    const std::shared_ptr<Mixer> mixer = mMixer.lock();
    return mixer ? mixer->Stop(mId) : kErrInvalidHandle;
}
} // namespace soundlib
