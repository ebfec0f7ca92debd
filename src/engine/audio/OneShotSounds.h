#pragma once
// Short sounds made by spawning a small archetype that carries one sound
// emitter, at the place of whoever makes the sound. The spawned objects stay
// until the next level load destroys every object.
#include <string>

class SoundEmitter;
class ZGameObject;

// Loads the archetype `fileName` (from "Data/Archtypes") under `caller`'s
// space, puts it at `caller`'s world position and makes its first sound
// emitter play at the effects level. Returns that emitter, for the caller to
// set further flags; null, with nothing spawned, when the archetype cannot be
// loaded or carries no emitter, or when there is no caller.
SoundEmitter* SpawnSoundArchetype(const std::string& fileName, const ZGameObject* caller);

// The menus' click: "MenuClic.json" at `caller`, heard at full effects level
// whatever the listener's ranges. Its file, volume and play and loop flags
// are the archetype's own.
void PlayMenuClick(const ZGameObject* caller);
