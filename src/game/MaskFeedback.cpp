/*
 * Fades a camera-sized overlay in and out with the player's MaskOn flag, and holds the player and
 * camera lookup that LightFeedback shares. The static functions work on pointers passed by
 * reference, so each overlay keeps its own pair. Initialize makes a first attempt to fill them;
 * while either is missing, an update only searches again.
 */
#include "game/MaskFeedback.h"

#include "core/FrameRateController.h"
#include "core/TransformComp.h"
#include "core/WorldQueries.h"
#include "core/ZGameObject.h"
#include "game/MovementStates.h"
#include "graphics/Camera.h"
#include "graphics/Renderable.h"

#include <algorithm>
#include <imgui.h>
#include <string>
#include <vector>

namespace
{
// `slot` when set; otherwise the first object tagged `tag`, or null.
bool AcquireTagged(ZGameObject*& slot, const std::string& tag)
{
    // A filled slot is not searched for again, so it keeps naming the first object found.
    if (slot != nullptr)
        return true;
    const std::vector<ZGameObject*> found = FindAllWithTag(tag);
    slot = found.empty() ? nullptr : found.front();
    return slot != nullptr;
}
} // namespace

void MaskFeedback::InitializeOverlay(Animator& overlay, ZGameObject*& player, ZGameObject*& camera)
{
    overlay.RegisterSelf();
    AcquirePlayer(player);
    if (camera == nullptr)
        AcquireCamera(camera);
}

bool MaskFeedback::AcquirePlayer(ZGameObject*& player)
{
    return AcquireTagged(player, "Player");
}

bool MaskFeedback::AcquireCamera(ZGameObject*& camera)
{
    return AcquireTagged(camera, "Camera");
}

bool MaskFeedback::HasPlayerAndCamera(ZGameObject*& player, ZGameObject*& camera)
{
    if (player != nullptr && camera != nullptr)
        return true;
    // The camera is looked for only once there is a player. Even if both are found here the result
    // is false, and the overlay starts working at the following update.
    if (AcquirePlayer(player) && camera == nullptr)
        AcquireCamera(camera);
    return false;
}

void MaskFeedback::Initialize()
{
    InitializeOverlay(*this, Player, CameraObject);
}

void MaskFeedback::Update()
{
    if (!HasPlayerAndCamera(Player, CameraObject))
        return;
    // A player without the player script, an overlay without its sprite or
    // a camera object without its camera: nothing to follow or to show.
    const auto* states = dynamic_cast<MovementStates*>(Player->FindComponent("MovementStates"));
    // dynamic_cast gives null both for a missing component and for one of another type, so the
    // single test below covers either case.
    auto* sprite = dynamic_cast<Renderable*>(mOwner->FindComponent("Renderable"));
    const auto* camera = dynamic_cast<Camera*>(CameraObject->FindComponent("Camera"));
    if (states == nullptr || sprite == nullptr || camera == nullptr)
        return;

    const float step =
        static_cast<float>(FrameRateController::GetInstance()->mDeltaTime) * kFadeRate;
    // With a delta time of 0.02 the step is 0.3, so ten updates carry alpha from 0 to 3.
    const float alpha = states->MaskOn ? std::min(kMaxAlpha, sprite->mAlpha + step)
                                       : std::max(0.0f, sprite->mAlpha - step);

    const Transform& view = CameraObject->mTransform->mWorld;
    Transform& local = mOwner->mTransform->mLocal;
    local.positionX = view.positionX;
    local.positionY = view.positionY;
    // Set at every update, so the overlay keeps up when the view changes size: a view 20 wide
    // gives a scale of 22.
    local.scaleX = kViewMargin * camera->mViewRect.x;
    local.scaleY = kViewMargin * camera->mViewRect.y;
    sprite->mAlpha = alpha;
}

void MaskFeedback::Inspect()
{
    ImGui::Separator();
    ImGui::TextUnformatted("Mask Feedback");
    if (ImGui::Button("Remove Mask Feedback"))
    {
        RemoveUnrecorded();
        return;
    }
    ImGui::Separator();
}
