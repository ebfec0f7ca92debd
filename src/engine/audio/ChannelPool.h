#pragma once
// The process's sound system and the channels it plays on.
#include "soundlib/SoundSystem.h"

// The sound system; null when sound is off (creation or initialisation
// failed) and after ShutdownAudio.
extern soundlib::System* gFmodSystem;

constexpr int kChannelCount = 1500;

// Creates the sound system for 1500 channels. On any failure the program runs
// silent: gFmodSystem stays null and nothing is reported.
void StartSoundSystem();

// Once per frame of play mode: lets the sound system do its work.
void UpdateAudio();

// Window focus lost: pauses every playing channel.
void PauseAllChannels();

// Level load: stops every playing channel.
void StopAllChannels();

// Releases the sound system; later sound calls do nothing. Also runs at
// process exit when the system still exists.
void ShutdownAudio();
