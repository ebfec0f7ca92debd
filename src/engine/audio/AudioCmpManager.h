#pragma once
#include "core/ISystem.h"

#include <map>
#include <vector>

class SoundEmitter;
class SoundListener;
class ZGameObject;

// The two volume levels, 0 to 100, set by the options menu's sliders: music
// for emitters of sound type 1, effects for every other emitter. 50 at start.
extern float gMusicVolume;
extern float gEffectsVolume;

// The audio system: keeps the sound emitters of every space and all
// listeners, and once per frame of play mode starts, pauses, fades and
// resumes the emitters' channels by their distance to the listeners of their
// space and by the volume levels.
class AudioCmpManager : public ISystem
{
public:
    ZENTRIK_TYPE(AudioCmpManager, ISystem)
    ZENTRIK_SYSTEM(AudioCmpManager)

    // Refreshes every emitter's and listener's position, then has each
    // listener, in list order, drive the emitters of its own space. Runs
    // paused or not (paused: half the level).
    void Update() override;

    // Appends `emitter` to the list of its owner's space, created when absent;
    // the emitter remembers that space. No duplicate check.
    void AddEmitter(SoundEmitter* emitter);
    // Removes every occurrence of `emitter` from the list it joined.
    void RemoveEmitter(SoundEmitter* emitter);
    void AddListener(SoundListener* listener);
    void RemoveListener(SoundListener* listener);

    // The emitters of `space`, empty when it has none (a look-up adds no entry).
    const std::vector<SoundEmitter*>& EmittersOf(const ZGameObject* space) const;
    // Forgets the list of a space that is being destroyed, so that a later
    // space at the same address starts with none.
    void RemoveSpace(const ZGameObject* space);

    std::map<const ZGameObject*, std::vector<SoundEmitter*>>
        mEmitters;                          // space (at registration) -> its emitters
    std::vector<SoundListener*> mListeners; // in registration order
};
