#include "game/Tentacle.h"

#include "core/FrameRateController.h"
#include "core/Random.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "game/Checkpoint.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsManager.h"
#include "graphics/SpineSkeletonComp.h"
#include "spine/AnimationState.h"

#include <cmath>
#include <imgui.h>
#include <nlohmann/json.hpp>

namespace
{
constexpr double kRandMax = 32767.0;

// The ease of a slide at fraction f: 3f^2 - 2f^3, written as the blend of
// an ease-out and an ease-in that it is.
double SlideEase(double f)
{
    return (1.0 - (1.0 - f) * (1.0 - f)) * f + f * f * (1.0 - f);
}

// "Hand_animation" on track 0 and, `delay` seconds later, "Tentacle" on
// track 1, both looping.
void StartAnimations(SpineSkeletonComp& skeleton, float delay)
{
    if (skeleton.mAnimationState == nullptr)
        return;
    skeleton.mAnimationState->SetAnimation(0, "Hand_animation", true);
    skeleton.mAnimationState->AddAnimation(1, "Tentacle", true, delay);
}
} // namespace

void Tentacle::Initialize()
{
    RegisterSelf();
    ViewCamera = FindSpaceCamera(mOwner);
    if (mOwner != nullptr)
        InitialY = mOwner->mTransform->mWorld.positionY;

    // Every draw is made whether or not its value is used.
    const int trackDelay = Rand() % 4;
    LerpDelay = Rand() / kRandMax + 1.0; // replaced below; drawn all the same
    if (mOwner != nullptr)
        if (auto* skeleton = mOwner->GetExactComponent<SpineSkeletonComp>())
            StartAnimations(*skeleton, static_cast<float>(trackDelay));

    Timer = 0.0f;
    Sliding = false;
    LerpTime = kSlideSeconds;
    LerpDelay = std::abs(Rand() / kRandMax - 1.0) * kMaxLerpDelay;

    if (mOwner != nullptr && ViewCamera != nullptr)
        mOwner->mTransform->mWorld.positionX =
            ViewCamera->mOwner->mTransform->mLocal.positionX + kRestOffset;
    FirstUpdate = true;
}

void Tentacle::Update()
{
    if (mOwner == nullptr)
        return;
    if (Player == nullptr)
        Player = FindSpacePlayer(*mOwner);
    else
        Slide(static_cast<float>(FrameRateController::GetInstance()->mDeltaTime));

    if (ViewCamera == nullptr)
        return;
    const Transform& view = ViewCamera->mOwner->mTransform->mLocal;
    Transform& world = mOwner->mTransform->mWorld;
    if (FirstUpdate)
    {
        world.positionX = view.positionX + kRestOffset;
        FirstUpdate = false;
    }
    world.positionY = view.positionY + InitialY;
}

void Tentacle::Slide(float frameTime)
{
    Transform& world = mOwner->mTransform->mWorld;
    if (std::abs(world.positionX - Player->mTransform->mWorld.positionX) <= kReach)
        Sliding = true;

    if (Sliding)
    {
        Timer += frameTime;
        if (Timer >= LerpDelay && ViewCamera != nullptr)
        {
            const double f = (Timer - LerpDelay) / (LerpTime - LerpDelay);
            const double e = SlideEase(f);
            const float target = ViewCamera->mOwner->mTransform->mLocal.positionX +
                                 kViewFraction * ViewCamera->mViewRect.x + kTargetMargin;
            // From the current position: the slide closes in faster than the
            // curve alone.
            world.positionX = static_cast<float>(target * e + (1.0 - e) * world.positionX);
        }
    }

    if (Timer >= LerpTime)
    {
        Sliding = false;
        Timer = 0.0f;
    }
}

void Tentacle::ToJson(nlohmann::json& out) const
{
    out["lerp delay"] = LerpDelay;
}

void Tentacle::FromJson(const nlohmann::json& in)
{
    // As a double: the library refuses a boolean here.
    LerpDelay = in.at("lerp delay").get<double>();
}

void Tentacle::Inspect()
{
    ImGui::Separator();
    ImGui::TextUnformatted("Tentacles");
    if (ImGui::Button("Remove Tentacles"))
    {
        RemoveRecorded();
        return;
    }
    ImGui::Separator();
}
