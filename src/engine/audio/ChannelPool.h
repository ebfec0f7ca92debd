#pragma once
// The process's sound system, the pool of 1500 channel slots every sound
// plays on, and the two tables that connect sound emitters (by their index)
// to their sound and to the slot that plays it. The pool reaches the sound
// library through CurrentSoundBackend(), so that tests can run it on a fake.
#include "audio/SoundBackend.h"
#include "soundlib/SoundSystem.h"

#include <array>
#include <vector>

struct SoundRecord;

constexpr int kChannelCount = 1500;

// One channel of the pool.
struct ChannelSlot
{
    SoundChannel mChannel; // null until a sound is played on the slot, and after a failed play
    float mVolume = 1.0f;  // the volume last set
    bool mLoop = false;    // the loop flag last set
    bool mPaused = true;   // the paused flag last set
    int mHolder = -1;      // emitter index the slot was last handed to; -1: none
    bool mInUse = false;   // in mUsedSlots: its sound plays, is paused or waits to start
};

// The sound system; null when sound is off (creation or initialisation
// failed) and after ShutdownAudio.
extern soundlib::System* gFmodSystem;

// Emitter index -> its sound (null: none). Written by SoundEmitter::SetSound.
extern std::array<SoundRecord*, kChannelCount> gSoundTable;
// Emitter index -> the slot that plays (or played) its sound, or null.
extern std::array<ChannelSlot*, kChannelCount> gChannelTable;

// The pool: 1500 slots, each in exactly one of the two lists.
struct ChannelPool
{
    std::vector<ChannelSlot> mSlots; // built once, never moved
    std::vector<ChannelSlot*> mFreeSlots;
    std::vector<ChannelSlot*> mUsedSlots;
};
ChannelPool& gChannelPool();

// Creates the sound system for 1500 channels and builds the pool. On any
// failure the program runs silent: gFmodSystem stays null, no pool exists,
// and nothing is reported.
void StartSoundSystem();
// Builds the pool's 1500 slots into the free list (start-up, after the
// system is up). Building again starts over: every slot fresh and free, no
// table entry pointing at one.
void BuildChannelPool();

// Takes the most recently freed slot, plays `record` on it for the emitter
// `holder` and returns the slot; null when there is no system, no record or
// no free slot. The slot is returned even when no channel came back (its
// channel then stays null).
ChannelSlot* PlayOnFreeChannel(SoundRecord* record, int holder);

// Once per frame of play mode: lets the sound system work, then frees every
// slot whose channel is null or no longer playing.
void UpdateAudio();
// Window focus lost: pauses every used slot's channel.
void PauseAllChannels();
// Level load: stops every used slot's channel and frees the slot.
void StopAllChannels();
// Releases the sound system; later sound calls do nothing. Also runs at
// process exit when the system still exists.
void ShutdownAudio();

// Emitter indexes: unique among live emitters, reused after release, always
// inside the tables. -1 when all 1500 are taken (the emitter stays silent).
int AcquireEmitterIndex();
// Gives an index back: its table entries are cleared, and a slot still held
// for it is stopped and freed, so the next emitter at that index starts anew.
void ReleaseEmitterIndex(int index);
// True when `slot` is the slot `index` holds now (not one handed on since).
bool SlotHeldBy(const ChannelSlot* slot, int index);
// True while `slot` is in use for `index`: held by it and not yet taken back
// by the pool (its sound plays, is paused or waits to start). False once
// UpdateAudio or StopAllChannels freed it, even before it is handed on.
bool SlotPlaysFor(const ChannelSlot* slot, int index);
