/*
 * Gives a game object an ear whose position and two ranges the audio manager can read. Initialize
 * puts the object on that manager's listener list and Shutdown takes it off, while Update
 * refreshes mPos from the owner's world transform. JSON and the editor panel change the ranges
 * directly, without telling the manager.
 */
#include "audio/SoundListener.h"

#include "audio/AudioCmpManager.h"
#include "core/JsonValues.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "editor/ComponentPanel.h"
#include "editor/Editor.h"
#include "editor/FiniteFields.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace
{
} // namespace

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
    // Without an owner or a transform the last position stays, possibly the one FromJson read.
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
    // Position and list membership start at their defaults, so the copy needs its own Initialize.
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
    // A missing key throws, and fields read before it keep their new values.
    mMaxRange = ReadNumber(in.at("MaxRange"));
    mMinRange = ReadNumber(in.at("MinRange"));
    mPos = Vec2FromJson(in.at("Pos"));
}

void SoundListener::Inspect()
{
    if (PanelHeader("SoundListener", "Remove Sound Listener"))
    {
        RemoveRecordedAndShutDown(*this);
        return;
    }
    FiniteInputFloat("MaxRange", mMaxRange, 0.75f, 0.0f, "%.3f");
    FiniteInputFloat("MinRange", mMinRange, 0.75f, 0.0f, "%.3f");
}
