#include "audio/OneShotSounds.h"

#include "audio/SoundEmitter.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"

namespace
{
constexpr std::uint8_t kEffectsSound = 0;

// Takes back an archetype that spawned without an emitter. Like a file that
// failed to read, it leaves no undo record behind.
void TakeBack(ZGameObject* object)
{
    ++gObjectManager.mDestroyDepth;
    gObjectManager.DestroyObject(object);
    --gObjectManager.mDestroyDepth;
}
} // namespace

SoundEmitter* SpawnSoundArchetype(const std::string& fileName, const ZGameObject* caller)
{
    if (caller == nullptr || caller->mTransform == nullptr)
        return nullptr;
    const Transform& at = caller->mTransform->mWorld;
    ZGameObject* sound = gObjectManager.LoadArchetype(fileName, caller->mSpace);
    if (sound == nullptr)
        return nullptr;
    auto* emitter = sound->GetComponent<SoundEmitter>();
    if (emitter == nullptr || sound->mTransform == nullptr)
    {
        TakeBack(sound);
        return nullptr;
    }
    emitter->mSoundType = kEffectsSound;
    sound->mTransform->mLocal.positionX = at.positionX;
    sound->mTransform->mLocal.positionY = at.positionY;
    // The audio update of this very frame may come before the next world
    // update: the sound must already be where it was made.
    sound->UpdateWorldTransform();
    return emitter;
}

void PlayMenuClick(const ZGameObject* caller)
{
    if (SoundEmitter* click = SpawnSoundArchetype("MenuClic.json", caller))
        click->mGlobal = true;
}
