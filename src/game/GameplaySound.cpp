/*
 * Turns a call to Activate into a noise that enemies react to and that shows on screen. Initialize
 * tags the owner and readies the animation, Update copies Activated to the skeleton's active
 * state, and Activate sets that flag, alerts the enemies and starts the animation again. The
 * skeleton is looked up afresh on each use, so enemies are alerted even when the owner has none.
 */
#include "game/GameplaySound.h"

#include "core/JsonValues.h"
#include "core/ObjectPlacement.h"
#include "core/TransformComp.h"
#include "core/WorldQueries.h"
#include "core/ZGameObject.h"
#include "editor/ComponentPanel.h"
#include "game/EnemyBehavior.h"
#include "game/ScriptPanel.h"
#include "graphics/SpineSkeletonComp.h"
#include "spine/AnimationState.h"

#include <cmath>
#include <imgui.h>
#include <iostream>
#include <nlohmann/json.hpp>

namespace
{
// The noise export's one animation, and the track it plays on.
constexpr const char* kNoiseAnimation = "animation";
constexpr int kNoiseTrack = 2;

void AddTagOnce(ZGameObject& object, const char* tag)
{
    if (!object.HasTag(tag))
        object.mTags.push_back(tag);
}

SpineSkeletonComp* SkeletonOf(const ZGameObject* owner)
{
    // A missing component and one of another type both give null, so callers need a single check.
    return owner != nullptr
               ? dynamic_cast<SpineSkeletonComp*>(owner->FindComponent("SpineSkeletonComp"))
               : nullptr;
}

// "animation" on the noise track, not looping; nothing when the export has
// no such animation.
void QueueNoise(SpineSkeletonComp& skeleton)
{
    spine::Animation* noise = skeleton.FindAnimation(kNoiseAnimation);
    if (noise != nullptr && skeleton.mAnimationState != nullptr)
        skeleton.mAnimationState->SetAnimation(kNoiseTrack, noise, false);
}

// Every enemy within `radius` of `source` hears a noise there.
void AlertEnemies(Vec2 source, float radius)
{
    for (ZGameObject* enemy : FindAllWithComponent("EnemyBehavior"))
    {
        auto* behavior = dynamic_cast<EnemyBehavior*>(enemy->FindComponent("EnemyBehavior"));
        if (behavior == nullptr || enemy->mTransform == nullptr)
            continue;
        const Vec2 at = WorldPosition(*enemy);
        // Only a greater distance is skipped: with radius 5 and the source at (0, 0), an enemy at
        // (3, 4) is exactly 5 away and hears it, while one at (3, 5), about 5.83 away, does not.
        if (std::hypot(at.x - source.x, at.y - source.y) > radius)
            continue;
        behavior->HeardNoise = true;
        behavior->NoisePosition = source;
    }
}
} // namespace

void GameplaySound::Initialize()
{
    if (mOwner == nullptr)
        return;
    AddTagOnce(*mOwner, "Target");
    AddTagOnce(*mOwner, "SoundOnActivation");
    RegisterSelf();
    if (SpineSkeletonComp* skeleton = SkeletonOf(mOwner))
        QueueNoise(*skeleton);
}

void GameplaySound::Update()
{
    // Hidden until the noise is made, shown from then on.
    if (SpineSkeletonComp* skeleton = SkeletonOf(mOwner))
        skeleton->SetActive(Activated);
}

void GameplaySound::ToJson(nlohmann::json& out) const
{
    out["Radius"] = Radius;
}

void GameplaySound::FromJson(const nlohmann::json& in)
{
    // A missing key throws, so the default radius is no fallback here.
    Radius = ReadNumber(in.at("Radius"));
}

void GameplaySound::Inspect()
{
    if (PanelHeader("GamePlay Sound Script", "Remove GamePlaySound Script"))
    {
        RemoveRecorded();
        return;
    }
    if (SpineSkeletonComp* skeleton = SkeletonOf(mOwner))
    {
        // The noise is drawn only once made; its size shows the radius.
        skeleton->SetActive(false);
        FiniteInputFloat("Radius", Radius, 0.0f, 0.0f, "%.3f");
        ImGui::Separator();
        // A Radius of 5 draws the skeleton at scale 5 on both axes.
        skeleton->mScaleX = Radius;
        skeleton->mScaleY = Radius;
    }
    if (mOwner != nullptr && mOwner->mTransform != nullptr)
    {
        const Transform& local = mOwner->mTransform->mLocal;
        std::cout << local.scaleX << " " << local.scaleY << std::endl;
    }
    // Shown for testing by hand; it never activates.
    bool test = false;
    ImGui::Checkbox("Activate test", &test);
}

void GameplaySound::Activate()
{
    // Set before the checks below, so Update shows the skeleton even if this call returns early.
    Activated = true;
    if (mOwner == nullptr || mOwner->mTransform == nullptr)
        return;
    // Must come before the local position is zeroed below, or the noise would be placed away from
    // where the owner stood.
    AlertEnemies(WorldPosition(*mOwner), Radius);

    SpineSkeletonComp* skeleton = SkeletonOf(mOwner);
    if (skeleton == nullptr)
        return;
    Transform& local = mOwner->mTransform->mLocal;
    local.positionX = 0.0f;
    local.positionY = 0.0f;
    skeleton->mVisible = true;
    skeleton->mAnimTimer = 0.0;
    skeleton->mPaused = false;
    skeleton->SetActive(true);
    // Replaces the entry Initialize put on the same track, so the noise plays from its start.
    QueueNoise(*skeleton);
    skeleton->mLoop = false;
}
