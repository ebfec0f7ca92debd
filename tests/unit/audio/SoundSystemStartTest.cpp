/*
 * Starts and shuts down the sound system under a chosen SDL audio driver and reads the global
 * gFmodSystem to see whether sound is on. Each test ends with ShutdownAudio, since that global
 * outlives the test.
 */
#include "audio/ChannelPool.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

TEST(SoundSystemStart, WithADeviceSoundIsOnUntilShutdownAndNoOpAfter)
{
    ScopedEnvironment environment;
    environment.Set("SDL_AUDIODRIVER", "dummy");

    StartSoundSystem();
    ASSERT_NE(gFmodSystem, nullptr);
    UpdateAudio();

    ShutdownAudio();
    EXPECT_EQ(gFmodSystem, nullptr);
    // Everything after shutdown is harmless.
    ShutdownAudio();
    UpdateAudio();
    PauseAllChannels();
    StopAllChannels();
    EXPECT_EQ(gFmodSystem, nullptr);
}

TEST(SoundSystemStart, WithoutADeviceTheGameRunsSilent)
{
    ScopedEnvironment environment;
    // No driver has this name, so the start fails and the calls below run with gFmodSystem null.
    environment.Set("SDL_AUDIODRIVER", "no-such-driver");

    StartSoundSystem();
    EXPECT_EQ(gFmodSystem, nullptr);
    UpdateAudio();
    ShutdownAudio();
    EXPECT_EQ(gFmodSystem, nullptr);

    // A failed start leaves nothing behind that blocks the next one.
    environment.Set("SDL_AUDIODRIVER", "dummy");
    StartSoundSystem();
    EXPECT_NE(gFmodSystem, nullptr);
    ShutdownAudio();
}
