/*
 * Stretches a sprite over the camera's view and raises its alpha step by step. Update does nothing
 * until both a player and a camera have been found, so the fade starts only then. Size follows the
 * view rectangle at each step.
 */
#include "game/Darkness.h"

#include "core/FrameRateController.h"
#include "core/TransformComp.h"
#include "core/WorldQueries.h"
#include "core/ZGameObject.h"
#include "graphics/Camera.h"
#include "graphics/Renderable.h"

#include <algorithm>
#include <imgui.h>
#include <string>
#include <vector>

namespace
{
// `slot` once set; otherwise the first object tagged `tag`, or null.
void FindTaggedOnce(ZGameObject*& slot, const std::string& tag)
{
    // A found object is kept and never searched for again.
    if (slot != nullptr)
        return;
    const std::vector<ZGameObject*> found = FindAllWithTag(tag);
    slot = found.empty() ? nullptr : found.front();
}
} // namespace

void Darkness::Initialize()
{
    RegisterSelf();
}

void Darkness::Update()
{
    FindTaggedOnce(Player, "Player");
    FindTaggedOnce(CameraObject, "Camera");
    if (Player == nullptr || CameraObject == nullptr || mOwner == nullptr)
        return;
    const Camera* camera = CameraObject->GetExactComponent<Camera>();
    auto* sprite = mOwner->GetExactComponent<Renderable>();
    if (camera == nullptr || sprite == nullptr)
        return;

    const Transform& view = CameraObject->mTransform->mWorld;
    Transform& local = mOwner->mTransform->mLocal;
    local.positionX = view.positionX;
    local.positionY = view.positionY;
    local.scaleX = kViewScale * camera->mViewRect.x;
    local.scaleY = kViewScale * camera->mViewRect.y;
    const float step =
        static_cast<float>(FrameRateController::GetInstance()->mDeltaTime) * kFadeRate;
    // At 0.02 s a frame the step is 0.3, so alpha climbs from 0 to the cap in seven steps.
    sprite->mAlpha = std::min(kMaxAlpha, sprite->mAlpha + step);
}

void Darkness::Inspect()
{
    ImGui::Separator();
    ImGui::TextUnformatted("Darkness");
    if (ImGui::Button("Remove Darkness"))
    {
        RemoveUnrecorded();
        return;
    }
    ImGui::Separator();
}
