/*
 * Opens the one audio device of the process, decodes sound files into clips and starts them as
 * voices of a mixer. Init must succeed before CreateSound, PlaySound or Update can work; from then
 * on SDL's audio thread pulls samples from the mixer through MixIntoStream while the main thread
 * starts voices. The system owns the clips and sound handles refer to them weakly. Release unhooks
 * the mixer before anything is freed.
 */
#include "soundlib/SoundSystem.h"

#include "soundlib/Clip.h"
#include "soundlib/Decoder.h"
#include "soundlib/Mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <new>

namespace soundlib
{
namespace
{
constexpr int kDeviceBufferFrames = 1024;
constexpr unsigned kKnownModes = kModeLoopNormal | kMode2D;

// SDL_mixer keeps a single device for the whole process.
std::atomic<bool> gDeviceTaken{false};
// Each system takes the next number, 1 then 2, so a sound made by the first is refused by the
// second's PlaySound.
std::atomic<std::uint64_t> gNextSerial{1};

// SDL's audio thread: our channels are mixed through the music hook, because
// SDL_mixer's own channels cannot change the loop count of a playing sound.
void MixIntoStream(void* mixer, Uint8* stream, int length)
{
    constexpr std::size_t kFrameBytes = sizeof(std::int16_t) * kOutputChannels;
    std::array<std::int16_t, Mixer::kBlockFrames * kOutputChannels> block;
    // A negative length becomes 0 before the cast, which would otherwise turn it into a huge
    // count. With 16-bit stereo a frame is 4 bytes, so 4096 bytes give 1024 frames.
    std::size_t frames = static_cast<std::size_t>(std::max(length, 0)) / kFrameBytes;
    while (frames > 0)
    {
        const std::size_t count = std::min(frames, Mixer::kBlockFrames);
        static_cast<Mixer*>(mixer)->Mix(block.data(), count);
        // Copying bytes from a typed block means the byte stream is never accessed as 16-bit
        // values.
        std::memcpy(stream, block.data(), count * kFrameBytes);
        stream += count * kFrameBytes;
        frames -= count;
    }
}

bool DeviceHasOurFormat()
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    return Mix_QuerySpec(&frequency, &format, &channels) != 0 && frequency == kOutputFrequency &&
           format == AUDIO_S16SYS && channels == static_cast<int>(kOutputChannels);
}
} // namespace

System::System() : mSerial(gNextSerial++) {}

System::~System() = default;

Result System::Init(int maxChannels)
{
    if (mMixer || gDeviceTaken)
    {
        return kErrAlreadyInitialized;
    }
    if (maxChannels <= 0 || maxChannels > kMaxChannels)
    {
        return kErrInvalidParam;
    }
    // Built before the device is opened, so running out of memory leaves nothing to undo.
    std::shared_ptr<Mixer> mixer;
    try
    {
        mixer = std::make_shared<Mixer>(static_cast<std::size_t>(maxChannels));
    }
    catch (...)
    {
        return kErrMemory;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        return kErrOutput;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC);
    // No format changes allowed: SDL converts for the hardware, we always mix one format.
    if (Mix_OpenAudioDevice(kOutputFrequency, AUDIO_S16SYS, static_cast<int>(kOutputChannels),
                            kDeviceBufferFrames, nullptr, 0) != 0)
    {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return kErrOutput;
    }
    // Set before the format check, because CloseDevice returns at once while mDeviceOpen is false.
    mDeviceOpen = true;
    gDeviceTaken = true;
    if (!DeviceHasOurFormat())
    {
        CloseDevice();
        return kErrOutput;
    }
    // The hook gets a raw pointer, so mMixer keeps the mixer alive until CloseDevice removes the
    // hook.
    mMixer = std::move(mixer);
    Mix_HookMusic(&MixIntoStream, mMixer.get());
    return kOk;
}

Result System::CreateSound(const char* path, unsigned mode, Sound* out)
{
    if (out == nullptr)
    {
        return kErrInvalidParam;
    }
    *out = Sound();
    // The known mode bits are 2 and 8: mode 10 passes, mode 4 is refused.
    if (path == nullptr || (mode & ~kKnownModes) != 0)
    {
        return kErrInvalidParam;
    }
    if (!mMixer)
    {
        return kErrNotInitialized;
    }
    try
    {
        auto clip = std::make_shared<Clip>();
        const Result decoded = DecodeSoundFile(path, &clip->samples);
        if (decoded != kOk)
        {
            return decoded;
        }
        clip->ownerSerial = mSerial;
        clip->loops = (mode & kModeLoopNormal) != 0;
        // The handle is weak, so without this entry the clip would be freed on return. If the push
        // throws, the caller's handle is still null.
        mClips.push_back(clip);
        *out = Sound(clip);
        return kOk;
    }
    catch (...)
    {
        return kErrMemory;
    }
}

Result System::PlaySound(Sound sound, bool paused, Channel* out)
{
    if (out != nullptr)
    {
        *out = Channel();
    }
    if (!mMixer)
    {
        return kErrNotInitialized;
    }
    // Mixing reads the samples through a plain pointer: only this system's
    // clips are sure to outlive its channels.
    const std::shared_ptr<const Clip> clip = sound.mClip.lock();
    if (!clip || clip->ownerSerial != mSerial)
    {
        return kErrInvalidHandle;
    }
    // A looping clip starts with loop count -1, others with 0. Generation 0 in the returned id
    // means no voice was free.
    const VoiceId id = mMixer->Start(clip.get(), paused, clip->loops ? -1 : 0);
    if (id.generation == 0)
    {
        return kErrChannelsExhausted;
    }
    if (out != nullptr)
    {
        *out = Channel(mMixer, id);
    }
    return kOk;
}

Result System::Update()
{
    if (!mMixer)
    {
        return kErrNotInitialized;
    }
    mMixer->StartPending();
    return kOk;
}

Result System::GetChannelsPlaying(int* out) const
{
    if (out == nullptr)
    {
        return kErrInvalidParam;
    }
    *out = 0;
    if (!mMixer)
    {
        return kErrNotInitialized;
    }
    *out = mMixer->CountPlaying();
    return kOk;
}

Result System::Release()
{
    // The audio thread must stop calling the mixer before the delete frees it.
    CloseDevice();
    delete this;
    return kOk;
}

void System::CloseDevice()
{
    // A system whose Init failed gets here too, and must not close a device that another system
    // holds.
    if (!mDeviceOpen)
    {
        return;
    }
    // Waits for a mix in progress; after SDL_Quit the device is already gone
    // and these calls only reset SDL_mixer, which a later Init needs.
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0)
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    mDeviceOpen = false;
    gDeviceTaken = false;
}

Result CreateSystem(System** out)
{
    if (out == nullptr)
    {
        return kErrInvalidParam;
    }
    *out = new (std::nothrow) System();
    return *out != nullptr ? kOk : kErrMemory;
}
} // namespace soundlib
