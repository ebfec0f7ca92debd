#include "audio/SoundListener.h"

#include "audio/AudioCmpManager.h"
#include "core/JsonValues.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"

#include <nlohmann/json.hpp>

SoundListener::~SoundListener()
{
    if (mListed)
        Shutdown();
}

void SoundListener::Initialize()
{
    AudioCmpManager::GetInstance()->AddListener(this);
}

void SoundListener::Update()
{
    if (mOwner == nullptr || mOwner->mTransform == nullptr)
        return;
    const Transform& world = mOwner->mTransform->mWorld;
    mPos = {world.positionX, world.positionY};
}

void SoundListener::Shutdown()
{
    AudioCmpManager::GetInstance()->RemoveListener(this);
}

std::unique_ptr<IComp> SoundListener::Clone() const
{
    auto copy = std::make_unique<SoundListener>();
    copy->mMaxRange = mMaxRange;
    copy->mMinRange = mMinRange;
    return copy;
}

void SoundListener::ToJson(nlohmann::json& out) const
{
    out["MaxRange"] = static_cast<double>(mMaxRange);
    out["MinRange"] = static_cast<double>(mMinRange);
    out["Pos"] = Vec2ToJson(mPos);
}

void SoundListener::FromJson(const nlohmann::json& in)
{
    mMaxRange = ReadNumber(in.at("MaxRange"));
    mMinRange = ReadNumber(in.at("MinRange"));
    mPos = Vec2FromJson(in.at("Pos"));
}
