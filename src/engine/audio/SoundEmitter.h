#pragma once
#include "basictypes/Vec2.h"
#include "core/IComp.h"

#include <cstdint>
#include <string>

class ZGameObject;
struct SoundRecord;

// One sound file on a game object, with its volume and its play, loop and
// global flags. The AudioCmpManager starts, fades and pauses it for the
// listeners of its space.
//
// Its index into the sound tables is held only while it is of use. A one-shot
// (Loop off) whose sound has ended gives it back at its next audio update, so
// that the sound objects a long level keeps spawning (steps, jumps, clicks,
// jars) never run the 1500 entries out; the object itself stays until the
// level goes. Once its Play has been seen off at an audio update, Play on takes
// an index again and plays the sound from its start. Emitters that loop, have
// not started yet, or hold a paused channel with Play off keep theirs.
class SoundEmitter : public IComp
{
public:
    ZENTRIK_TYPE(SoundEmitter, IComp)

    // Takes a free emitter index; -1 when every index is taken (the emitter
    // is then silent until an audio update finds one free while Play is on).
    SoundEmitter();
    // Gives the index back, stopping a sound still held for it.
    ~SoundEmitter() override;
    SoundEmitter(const SoundEmitter&) = delete;
    SoundEmitter& operator=(const SoundEmitter&) = delete;

    // Joins the audio manager's list of its owner's space (no duplicate check).
    void Initialize() override;
    // mPos := the owner's world position. Then, before the audio manager
    // drives it, gives its index back or takes one again (see above).
    void Update() override;
    // Leaves that list, every occurrence.
    void Shutdown() override;
    // Emitters are not cloned.
    std::unique_ptr<IComp> Clone() const override { return nullptr; }
    // "filename", "Volume", "Pos", "Loop", "Play", "Global"; mSoundType is
    // not saved.
    void ToJson(nlohmann::json& out) const override;
    // The same keys; "filename" must be a string and the three flags
    // booleans, otherwise the JSON library's type error is thrown.
    void FromJson(const nlohmann::json& in) override;
    // The editor panel. Ticking "Play" makes a one-shot that has played
    // ready to play again from its start.
    void Inspect() override;

    // Looks the sound up in the resource manager (loading it when absent) and
    // puts its record into the sound table at mIndex: null when the file gave
    // no sound. mFilename := fileName.
    void SetSound(const std::string& fileName);

    std::string mFilename;                     // the sound file, e.g. below "Data/Music"
    int mIndex = -1;                           // entry in gSoundTable and gChannelTable; -1: none
    float mVolume = 0.0f;                      // gain 0..1, multiplied with the volume level
    std::uint8_t mSoundType = 1;               // 1: music level; any other value: effects level
    Vec2 mPos{0.0f, 0.0f};                     // owner's world position at the last audio update
    bool mPlay = false;                        // false: hold a paused channel
    bool mLoop = false;                        // loop for ever once started
    bool mGlobal = false;                      // full level at any distance
    const ZGameObject* mListedSpace = nullptr; // the space whose list holds it, while mListed
    bool mListed = false;                      // in the audio manager's list of mListedSpace
    SoundRecord* mRecord = nullptr;            // its sound; goes into gSoundTable with each index
    bool mPlayed = false; // ended with Play on, index given back; until Play off
};
