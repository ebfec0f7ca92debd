#include "audio/AudioCmpManager.h"

// Emitters and listeners arrive with the sound components.
void AudioCmpManager::Update() {}
