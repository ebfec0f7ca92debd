/*
 * Hands out voice slots, moves them on and sums their samples into 16-bit output. Start fills a
 * free slot, StartPending lets it sound, and Mix advances it block by block until its passes run
 * out, which frees the slot. For each block, MixBlock calls Advance under the mutex to update the
 * voices and record jobs, then runs Accumulate and ToSample without it. The per-voice controls go
 * through Find, which expects the mutex to be held already.
 */
#include "soundlib/Mixer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace soundlib
{
namespace
{
// Only the clip is cleared. The generation stays, so the next Start raises it and ids of the old
// voice keep failing.
void Free(Voice& voice)
{
    voice.clip = nullptr;
}

// Moves the voice on by up to `frames` and says what of it to mix. A voice
// whose last pass ends within the block is freed.
MixJob Advance(Voice& voice, std::size_t frames)
{
    const std::size_t length = voice.clip->Frames();
    // Taken before the voice changes, so the job keeps the old position and the clip even when the
    // voice is freed below.
    MixJob job{voice.clip, voice.position, 0, voice.volume};
    // An empty clip would make the modulo below divide by zero; its voice ends here with a job of
    // no frames, which MixBlock drops.
    if (length == 0)
    {
        Free(voice);
        return job;
    }
    if (voice.loopCount < 0)
    {
        job.frames = frames;
        voice.position = (voice.position + frames) % length;
        return job;
    }
    // Frames left over all passes: length 100, position 90 and loopCount 2 give 10 + 200 = 210.
    const std::size_t available =
        (length - voice.position) + static_cast<std::size_t>(voice.loopCount) * length;
    if (available <= frames)
    {
        job.frames = available;
        Free(voice);
        return job;
    }
    const std::size_t end = voice.position + frames;
    job.frames = frames;
    // Each crossing of the clip's end uses up one pass. With length 100, position 90, loopCount 2
    // and 150 frames, end is 240, so loopCount becomes 0 and position 40. The count cannot drop
    // below 0, because the test above already caught voices that end within the block.
    voice.loopCount -= static_cast<int>(end / length);
    voice.position = end % length;
    return job;
}

void Accumulate(const MixJob& job, float* mix)
{
    const std::size_t length = job.clip->Frames();
    const std::int16_t* source = job.clip->samples.data();
    std::size_t position = job.start;
    std::size_t done = 0;
    while (done < job.frames)
    {
        // Each run stops at the clip's end and the next begins at frame 0: start 90, length 100
        // and 150 frames give runs of 10, 100 and 40.
        const std::size_t count = std::min(job.frames - done, length - position);
        const std::int16_t* from = source + position * kOutputChannels;
        float* to = mix + done * kOutputChannels;
        for (std::size_t i = 0; i < count * kOutputChannels; ++i)
        {
            to[i] += job.volume * static_cast<float>(from[i]);
        }
        done += count;
        position = 0;
    }
}

std::int16_t ToSample(float value)
{
    // Summed voices can leave the 16-bit range, so the value is limited before the cast: 30000 +
    // 30000 becomes 32767.
    const float clamped = std::clamp(value, -32768.0f, 32767.0f);
    return static_cast<std::int16_t>(std::lrint(clamped));
}
} // namespace

Mixer::Mixer(std::size_t voiceCount) : mVoices(voiceCount)
{
    // One job per voice is the most a block can record, so push_back in MixBlock does not
    // reallocate on the audio thread.
    mJobs.reserve(voiceCount);
}

VoiceId Mixer::Start(const Clip* clip, bool paused, int loopCount) noexcept
{
    const std::lock_guard lock(mMutex);
    const std::size_t count = mVoices.size();
    for (std::size_t tried = 0; tried < count; ++tried)
    {
        // The search begins after the slot handed out last, so a slot just freed is not taken
        // first while others are free.
        const std::size_t index = (mCursor + tried) % count;
        Voice& voice = mVoices[index];
        if (voice.clip != nullptr)
        {
            continue;
        }
        // The counter can wrap to 0, which marks a null id, so it moves on to 1.
        if (++voice.generation == 0)
        {
            voice.generation = 1;
        }
        voice.clip = clip;
        voice.started = false;
        voice.paused = paused;
        voice.loopCount = loopCount;
        voice.volume = 1.0f;
        voice.position = 0;
        mCursor = (index + 1) % count;
        return VoiceId{static_cast<std::uint32_t>(index), voice.generation};
    }
    return VoiceId{};
}

void Mixer::StartPending() noexcept
{
    const std::lock_guard lock(mMutex);
    for (Voice& voice : mVoices)
    {
        // A plain assignment also clears the flag on free slots.
        voice.started = voice.clip != nullptr;
    }
}

Result Mixer::SetPaused(VoiceId id, bool paused) noexcept
{
    const std::lock_guard lock(mMutex);
    Voice* voice = Find(id);
    if (voice == nullptr)
    {
        return kErrInvalidHandle;
    }
    voice->paused = paused;
    return kOk;
}

Result Mixer::SetLoopCount(VoiceId id, int loops) noexcept
{
    if (loops < -1)
    {
        return kErrInvalidParam;
    }
    const std::lock_guard lock(mMutex);
    Voice* voice = Find(id);
    if (voice == nullptr)
    {
        return kErrInvalidHandle;
    }
    // Replaces the passes left instead of adding to them, so 0 lets an endless voice finish its
    // current pass and stop.
    voice->loopCount = loops;
    return kOk;
}

Result Mixer::SetVolume(VoiceId id, float volume) noexcept
{
    // std::clamp would let NaN through, and it would then spread into the sum of all voices.
    if (std::isnan(volume))
    {
        return kErrInvalidParam;
    }
    const std::lock_guard lock(mMutex);
    Voice* voice = Find(id);
    if (voice == nullptr)
    {
        return kErrInvalidHandle;
    }
    voice->volume = std::clamp(volume, 0.0f, 1.0f);
    return kOk;
}

Result Mixer::IsPlaying(VoiceId id, bool* out) const noexcept
{
    if (out == nullptr)
    {
        return kErrInvalidParam;
    }
    const std::lock_guard lock(mMutex);
    *out = Find(id) != nullptr;
    return *out ? kOk : kErrInvalidHandle;
}

Result Mixer::GetPosition(VoiceId id, unsigned* out) const noexcept
{
    if (out == nullptr)
    {
        return kErrInvalidParam;
    }
    const std::lock_guard lock(mMutex);
    const Voice* voice = Find(id);
    if (voice == nullptr)
    {
        return kErrInvalidHandle;
    }
    *out = static_cast<unsigned>(voice->position);
    return kOk;
}

Result Mixer::Stop(VoiceId id) noexcept
{
    const std::lock_guard lock(mMutex);
    Voice* voice = Find(id);
    if (voice == nullptr)
    {
        return kErrInvalidHandle;
    }
    // A block whose jobs are already recorded still mixes this voice, so the clip must stay alive
    // beyond this call.
    Free(*voice);
    return kOk;
}

int Mixer::CountPlaying() const noexcept
{
    const std::lock_guard lock(mMutex);
    return static_cast<int>(std::count_if(
        mVoices.begin(), mVoices.end(), [](const Voice& voice) { return voice.clip != nullptr; }));
}

void Mixer::Mix(std::int16_t* out, std::size_t frames) noexcept
{
    while (frames > 0)
    {
        // The mix buffer holds kBlockFrames frames, so a block must not be larger: 1200 frames
        // become 512, 512 and 176.
        const std::size_t block = std::min(frames, kBlockFrames);
        MixBlock(out, block);
        out += block * kOutputChannels;
        frames -= block;
    }
}

void Mixer::MixBlock(std::int16_t* out, std::size_t frames) noexcept
{
    {
        const std::lock_guard lock(mMutex);
        mJobs.clear();
        for (Voice& voice : mVoices)
        {
            if (voice.clip == nullptr || !voice.started || voice.paused)
            {
                continue;
            }
            // The voice moves on before its samples are mixed, so GetPosition may already report
            // the end of this block.
            const MixJob job = Advance(voice, frames);
            if (job.frames > 0)
            {
                mJobs.push_back(job);
            }
        }
    }
    // Starts zeroed because voices are added to it; with no jobs the output is silence.
    std::array<float, kBlockFrames * kOutputChannels> mix{};
    for (const MixJob& job : mJobs)
    {
        Accumulate(job, mix.data());
    }
    for (std::size_t i = 0; i < frames * kOutputChannels; ++i)
    {
        out[i] = ToSample(mix[i]);
    }
}

Voice* Mixer::Find(VoiceId id) noexcept
{
    if (id.generation == 0 || id.index >= mVoices.size())
    {
        return nullptr;
    }
    Voice& voice = mVoices[id.index];
    // A freed voice keeps its generation, so a matching generation alone does not prove it is
    // alive; the clip must be set too.
    return voice.clip != nullptr && voice.generation == id.generation ? &voice : nullptr;
}

const Voice* Mixer::Find(VoiceId id) const noexcept
{
    return const_cast<Mixer*>(this)->Find(id);
}
} // namespace soundlib
