/*
 * Drives an overlay that sits on the camera and whose grey level eases between a lit and a dark
 * value, following the player's InLight flag. Initialize and Update use MaskFeedback's static
 * lookups on this class's own two pointers. Once both are known, each update moves the colour
 * shift by one time-scaled step.
 */
#include "game/LightFeedback.h"

#include "core/FrameRateController.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "game/MaskFeedback.h"
#include "game/MovementStates.h"
#include "graphics/Renderable.h"

#include <algorithm>
#include <imgui.h>

void LightFeedback::Initialize()
{
    MaskFeedback::InitializeOverlay(*this, Player, CameraObject);
}

void LightFeedback::Update()
{
    if (!MaskFeedback::HasPlayerAndCamera(Player, CameraObject))
        return;
    // A player without the player script or an overlay without its sprite:
    // nothing to show.
    const auto* states = dynamic_cast<MovementStates*>(Player->FindComponent("MovementStates"));
    auto* sprite = dynamic_cast<Renderable*>(mOwner->FindComponent("Renderable"));
    if (states == nullptr || sprite == nullptr)
        return;

    sprite->mAlpha = kAlpha;
    const float step =
        static_cast<float>(FrameRateController::GetInstance()->mDeltaTime) * kShiftRate;
    // Channel 0 stands for all three, which are written alike below. With a delta time of 0.02 the
    // step is 0.1, so in light 0.15 becomes 0.25, 0.35 and then 0.4, where the clamp stops it.
    const float shift = states->InLight ? std::min(kLitShift, sprite->mColorShift[0] + step)
                                        : std::max(kDarkShift, sprite->mColorShift[0] - step);

    const Transform& view = CameraObject->mTransform->mWorld;
    Transform& local = mOwner->mTransform->mLocal;
    local.positionX = view.positionX;
    local.positionY = view.positionY;
    sprite->mColorShift[0] = shift;
    sprite->mColorShift[1] = shift;
    sprite->mColorShift[2] = shift;
}

void LightFeedback::Inspect()
{
    ImGui::Separator();
    ImGui::TextUnformatted("Light Feedback");
    if (ImGui::Button("Remove Light Feedback"))
    {
        RemoveUnrecorded();
        return;
    }
    ImGui::Separator();
}
