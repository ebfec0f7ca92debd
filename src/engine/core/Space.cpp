#include "core/Space.h"

#include "audio/AudioCmpManager.h"
#include "core/MaskSpace.h"
#include "core/ZObjectManager.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsManager.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"

#include <limits>
#include <memory>

Space::Space()
{
    GraphicsManager::GetInstance()->AddSpace(this);
}

Space::~Space()
{
    GraphicsManager::GetInstance()->RemoveSpace(this);
    // The systems key their lists by space address: a space made later at
    // this address must not inherit them.
    PhysicsSystem::GetInstance()->RemoveSpace(this);
    CollisionSystem::GetInstance()->RemoveSpace(this);
    AudioCmpManager::GetInstance()->RemoveSpace(this);
}

void Space::CreateMask()
{
    ZGameObject* cameraObject = nullptr;
    Camera* spaceCamera = nullptr;
    for (ZGameObject* child : mChildren)
    {
        spaceCamera = child->GetExactComponent<Camera>();
        if (spaceCamera != nullptr)
        {
            cameraObject = child;
            break;
        }
    }
    if (spaceCamera == nullptr)
        return;

    const std::string maskName = "Mask" + mName;
    const std::string maskCameraName = "Mask" + cameraObject->mName;
    GraphicsManager& graphics = *GraphicsManager::GetInstance();
    if (graphics.FindSpaceByName(maskName) != nullptr)
        return;

    // Appended after the level's spaces, so a DestroyAll takes it down before
    // the space whose transform its camera borrows.
    auto* maskSpace = new MaskSpace(); // owned by the object manager from here
    maskSpace->mName = maskName;
    gObjectManager.AddTopLevel(maskSpace, maskName, 0);

    auto* maskObject = new ZGameObject(); // owned by the mask space from here
    maskObject->mSpace = maskSpace;
    // Named before it joins the top two levels, where a read's name index
    // would not see a new name.
    maskObject->mName = maskCameraName;
    maskObject->SetParent(maskSpace);

    auto camera = std::make_unique<Camera>();
    const int order = spaceCamera->mRenderOrder;
    camera->mRenderOrder = order > std::numeric_limits<int>::min() ? order - 1 : order;
    auto* maskCamera = static_cast<Camera*>(maskObject->AddComponent(std::move(camera)));
    maskCamera->mViewRect = spaceCamera->mViewRect;
    // Both cameras see through one transform; the object's own stays in its
    // component list and comes back if the space camera goes first.
    maskObject->mTransform = cameraObject->mTransform;

    maskCamera->mTargetSpaceName = mName;
    maskCamera->mTargetCameraName = cameraObject->mName;
    maskCamera->AcquireTargetCamera();
    maskCamera->AddTargetTexture();

    spaceCamera->mMaskSpaceName = maskName;
    spaceCamera->mMaskObjectName = maskCameraName;
    spaceCamera->AcquireMask();
}
