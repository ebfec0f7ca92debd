#include "audio/SoundEmitter.h"

#include "audio/AudioCmpManager.h"
#include "audio/ChannelPool.h"
#include "core/JsonValues.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "resourcemanager/MAudio.h"
#include "resourcemanager/ResourceManager.h"

#include <nlohmann/json.hpp>

namespace
{
// The record of `fileName`'s sound, loading the file when it is not loaded
// yet; null when it gave no sound or no audio resource at all.
SoundRecord* FindSoundRecord(const std::string& fileName)
{
    ResourceManager* resources = ResourceManager::GetInstance();
    TResource<MAudio>* audio = resources->GetAudio(fileName);
    if (audio == nullptr)
    {
        resources->Load(fileName);
        audio = resources->GetAudio(fileName);
    }
    if (audio == nullptr || audio->Get() == nullptr)
        return nullptr;
    return audio->Get()->Record();
}
} // namespace

SoundEmitter::SoundEmitter() : mIndex(AcquireEmitterIndex()) {}

SoundEmitter::~SoundEmitter()
{
    // A list must never keep an emitter that is gone.
    if (mListed)
        Shutdown();
    if (mIndex >= 0)
        ReleaseEmitterIndex(mIndex);
}

void SoundEmitter::Initialize()
{
    AudioCmpManager::GetInstance()->AddEmitter(this);
}

void SoundEmitter::Update()
{
    if (mOwner == nullptr || mOwner->mTransform == nullptr)
        return;
    const Transform& world = mOwner->mTransform->mWorld;
    mPos = {world.positionX, world.positionY};
}

void SoundEmitter::Shutdown()
{
    AudioCmpManager::GetInstance()->RemoveEmitter(this);
}

void SoundEmitter::ToJson(nlohmann::json& out) const
{
    out["filename"] = mFilename;
    out["Volume"] = static_cast<double>(mVolume);
    out["Pos"] = Vec2ToJson(mPos);
    out["Loop"] = mLoop;
    out["Play"] = mPlay;
    out["Global"] = mGlobal;
}

void SoundEmitter::FromJson(const nlohmann::json& in)
{
    SetSound(in.at("filename").get<std::string>());
    mVolume = ReadNumber(in.at("Volume"));
    mPos = Vec2FromJson(in.at("Pos"));
    mLoop = in.at("Loop").get<bool>();
    mPlay = in.at("Play").get<bool>();
    mGlobal = in.at("Global").get<bool>();
}

void SoundEmitter::SetSound(const std::string& fileName)
{
    SoundRecord* record = FindSoundRecord(fileName);
    if (mIndex >= 0 && mIndex < kChannelCount)
        gSoundTable[static_cast<std::size_t>(mIndex)] = record;
    mFilename = fileName;
}
