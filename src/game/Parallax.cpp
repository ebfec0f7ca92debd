/*
 * Places the owner from the camera's local position on each update. With the starting factor and
 * no offset, a camera at (10, 5) puts the owner at (12, 1).
 */
#include "game/Parallax.h"

#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"

#include <imgui.h>

void Parallax::Initialize()
{
    RegisterSelf();
    CameraObject = gObjectManager.FindByName(kCameraName);
    Offset = {0.0f, 0.0f};
    Factor = {1.2f, 0.2f};
}

void Parallax::Update()
{
    // The pass that looks the camera up places nothing, even on success; placement starts with the
    // next update.
    if (CameraObject == nullptr)
    {
        CameraObject = gObjectManager.FindByName(kCameraName);
        return;
    }
    if (mOwner == nullptr)
        return;
    const Transform& camera = CameraObject->mTransform->mLocal;
    Transform& local = mOwner->mTransform->mLocal;
    local.positionX = camera.positionX * Factor.x + Offset.x;
    local.positionY = camera.positionY * Factor.y + Offset.y;
}

void Parallax::Inspect()
{
    ImGui::Separator();
    ImGui::TextUnformatted("Parallax");
    if (ImGui::Button("Remove Parallax"))
    {
        RemoveRecorded();
        return;
    }
    ImGui::Separator();
}
