#include "graphics/Camera.h"

#include "core/JsonValues.h"
#include "core/Space.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "editor/ComponentPanel.h"
#include "editor/Editor.h"
#include "graphics/GraphicsManager.h"
#include "graphics/RenderTarget.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

using nlohmann::json;

namespace
{
constexpr Vec3 kZAxis{0.0f, 0.0f, 1.0f};
constexpr float kEyeDistance = 20.0f; // the camera sits this far in front of z = 0

// The owner's local position and rotation; a camera without an owner or
// transform sits at the origin, unturned.
struct Pose
{
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
};

Pose PoseOf(const ZGameObject* owner)
{
    if (owner == nullptr || owner->mTransform == nullptr)
        return {};
    const Transform& local = owner->mTransform->mLocal;
    return {local.positionX, local.positionY, local.rotation};
}
} // namespace

Camera::Camera() = default;

// Cameras freed without a Shutdown must not stay listed or followed either.
Camera::~Camera()
{
    Unregister();
    ReplaceTargetTexture(nullptr);
}

void Camera::Initialize()
{
    GraphicsManager::GetInstance()->AddCamera(this);
    mTransformBlock =
        mOwner != nullptr && mOwner->mTransform != nullptr ? &mOwner->mTransform->mLocal : nullptr;
}

void Camera::Shutdown()
{
    ReleaseSharedTransform();
    Unregister();
}

void Camera::Unregister()
{
    GraphicsManager& graphics = *GraphicsManager::GetInstance();
    graphics.RemoveCamera(this);
    for (Camera* other : graphics.mCameras)
        if (other->mTargetCamera == this)
            other->mTargetCamera = nullptr;
}

// A mask camera's object borrows this camera's owner's transform. That
// transform goes with the owner, so the borrower gets its own back, at the
// same place, before this camera leaves.
void Camera::ReleaseSharedTransform()
{
    if (mOwner == nullptr || mOwner->mTransform == nullptr)
        return;
    TransformComp* shared = mOwner->mTransform;
    if (mOwner->GetExactComponent<TransformComp>() != shared)
        return; // a borrower itself: the lender's camera hands it back
    for (Camera* other : GraphicsManager::GetInstance()->mCameras)
    {
        ZGameObject* borrower = other->mOwner;
        if (other == this || borrower == nullptr || borrower == mOwner ||
            borrower->mTransform != shared)
            continue;
        TransformComp* own = borrower->GetExactComponent<TransformComp>();
        if (own != nullptr)
        {
            own->mLocal = shared->mLocal;
            own->mWorld = shared->mWorld;
        }
        borrower->mTransform = own;
        if (other->mTransformBlock == &shared->mLocal)
            other->mTransformBlock = own != nullptr ? &own->mLocal : nullptr;
    }
}

// The render target is owned here and freed with the camera (or when
// replaced); masks and sprites that show it are told first, so none keeps a
// pointer into a freed target.
void Camera::ReplaceTargetTexture(std::unique_ptr<RenderTarget> target)
{
    if (mTargetTexture != nullptr)
        GraphicsManager::GetInstance()->ForgetRenderTarget(mTargetTexture.get());
    mTargetTexture = std::move(target);
}

std::unique_ptr<IComp> Camera::Clone() const
{
    auto copy = std::make_unique<Camera>();
    copy->mTransformBlock = mTransformBlock;
    return copy;
}

// --- matrices ---------------------------------------------------------------

Mat4 Camera::ViewMatrix() const
{
    const Pose pose = PoseOf(mOwner);
    return Mat4Translate(RotationMatrix(-pose.rotation, kZAxis), {-pose.x, -pose.y, -kEyeDistance});
}

Mat4 Camera::WorldMatrix() const
{
    const Pose pose = PoseOf(mOwner);
    return Mat4Rotate(TranslationMatrix({pose.x, pose.y, kEyeDistance}), pose.rotation, kZAxis);
}

Mat4 Camera::ProjectionMatrix() const
{
    Mat4 projection;
    projection.m[0] = 2.0f / mViewRect.x;
    projection.m[5] = 2.0f / mViewRect.y;
    projection.m[10] = -2.0f / (mFar - mNear);
    projection.m[14] = -(mFar + mNear) / (mFar - mNear);
    projection.m[15] = 1.0f;
    return projection;
}

Mat4 Camera::ViewProjMatrix() const
{
    return MultiplyMat4(ProjectionMatrix(), ViewMatrix());
}

// --- render target, target camera and mask ----------------------------------

void Camera::AddTargetTexture()
{
    if (mTargetTexture == nullptr)
        mTargetTexture = std::make_unique<RenderTarget>(-1, -1);
}

void Camera::AcquireTargetCamera()
{
    mTargetCamera = FindCamera(mTargetSpaceName, mTargetCameraName);
    if (mTargetCamera == nullptr)
        return;
    mTargeting = true;
    mTargetViewRect = true;
    mTargetPosition = true;
}

void Camera::AcquireMask()
{
    const Camera* mask = FindCamera(mMaskSpaceName, mMaskObjectName);
    if (mask == nullptr || mask->mTargetTexture == nullptr)
        return;
    mMaskTexture = mask->mTargetTexture.get();
    mHasMask = true;
}

Camera* FindCamera(const std::string& spaceName, const std::string& objectName)
{
    for (const Space* space : GraphicsManager::GetInstance()->mSpaces)
    {
        if (space->mName != spaceName)
            continue;
        for (const ZGameObject* child : space->mChildren)
            if (child->mName == objectName)
                return child->GetComponent<Camera>();
        return nullptr;
    }
    return nullptr;
}

// --- files --------------------------------------------------------------------

void Camera::ToJson(json& out) const
{
    out["mNear"] = static_cast<double>(mNear);
    out["mFar"] = static_cast<double>(mFar);
    out["mTargetTexture"] = nullptr;

    out["mHasTargetTexture"] = mTargetTexture != nullptr;
    if (mTargetTexture != nullptr)
    {
        // -1 stands for the window size, should a target lack its colour.
        const Texture* color = mTargetTexture->mColor.get();
        out["mTargetWidth"] = color != nullptr ? color->mWidth : -1;
        out["mTargetHeight"] = color != nullptr ? color->mHeight : -1;
    }

    out["mTargeting"] = mTargeting;
    if (mTargeting)
    {
        out["mTargetViewRect"] = mTargetViewRect;
        out["mTargetPosition"] = mTargetPosition;
        out["mTargetSpaceName"] = mTargetSpaceName;
        out["mTargetCameraName"] = mTargetCameraName;
    }

    out["mHasMask"] = mHasMask;
    if (mHasMask)
    {
        out["mMaskSpaceName"] = mMaskSpaceName;
        out["mMaskObjectName"] = mMaskObjectName;
    }

    out["mRenderOrder"] = mRenderOrder;
    out["mViewportPosition"] = Vec2ToJson(mViewportPosition);
    // FromJson reads the view from this key; the frame's letterbox size that
    // the field holds after a pass would rescale the camera at every save.
    out["mViewportDimension"] = Vec2ToJson(mViewRect);
    out["mViewRect"] = Vec2ToJson(mViewRect);
}

// "mViewRect" is not read: a loaded camera sees the "mViewportDimension"
// that was saved, which ToJson writes from mViewRect; the camera-movement
// script then narrows it.
void Camera::FromJson(const json& in)
{
    mNear = ReadNumber(in.at("mNear"));
    mFar = ReadNumber(in.at("mFar"));

    mViewportPosition = Vec2FromJson(in.at("mViewportPosition"));
    mViewportDimension = Vec2FromJson(in.at("mViewportDimension"));
    mViewRect = mViewportDimension;

    if (in.at("mHasTargetTexture").get<bool>())
    {
        const int height = ReadInteger(in.at("mTargetHeight"));
        const int width = ReadInteger(in.at("mTargetWidth"));
        ReplaceTargetTexture(std::make_unique<RenderTarget>(width, height));
    }
    else
    {
        ReplaceTargetTexture(nullptr);
    }

    mRenderOrder = ReadInteger(in.at("mRenderOrder"));

    mTargeting = in.at("mTargeting").get<bool>();
    if (mTargeting)
    {
        mTargetViewRect = in.at("mTargetViewRect").get<bool>();
        mTargetPosition = in.at("mTargetPosition").get<bool>();
        mTargetSpaceName = in.at("mTargetSpaceName").get<std::string>();
        mTargetCameraName = in.at("mTargetCameraName").get<std::string>();
    }

    mHasMask = in.at("mHasMask").get<bool>();
    if (mHasMask)
    {
        mMaskSpaceName = in.at("mMaskSpaceName").get<std::string>();
        mMaskObjectName = in.at("mMaskObjectName").get<std::string>();
    }
}

// --- editor panel --------------------------------------------------------------

namespace
{
constexpr std::size_t kNameFieldSize = 100; // 99 characters and the terminator

// A view size is a divisor of the projection: a zero or non-finite edit
// is refused.
bool UsableViewSize(const float size[2])
{
    return std::isfinite(size[0]) && std::isfinite(size[1]) && size[0] != 0.0f && size[1] != 0.0f;
}

// The text "current" + name, then a field empty at every draw whose typed
// text replaces the name.
void NameField(const char* current, const char* label, std::string& name)
{
    ImGui::TextUnformatted((current + name).c_str());
    char typed[kNameFieldSize] = {};
    if (ImGui::InputText(label, typed, sizeof typed))
        name = typed;
}
} // namespace

void Camera::Inspect()
{
    if (!ImGui::TreeNode("Camera"))
        return;
    if (RemoveButton("Remove Camera"))
    {
        ImGui::TreePop();
        RemoveRecordedAndShutDown(*this);
        return;
    }
    float view[2] = {mViewRect.x, mViewRect.y};
    if (ImGui::InputFloat2("View Rectangle", view, "%.1f") && UsableViewSize(view))
        mViewRect = {view[0], view[1]};
    ImGui::Checkbox("Viewport Normalized", &mViewportNormalized);
    // Rewritten by every pass: shown, not stored.
    float viewport[2] = {mViewportDimension.x, mViewportDimension.y};
    ImGui::InputFloat2("Viewport Size", viewport, "%.3f");
    InspectTargetTexture();
    ImGui::InputInt("Render order", &mRenderOrder, 1, 100);
    InspectTargetCamera();
    InspectMask();
    ImGui::TreePop();
}

void Camera::InspectTargetTexture()
{
    if (mTargetTexture != nullptr)
    {
        // Masks and sprites that show it forget it first.
        if (ImGui::Button("Remove Target Texture"))
            ReplaceTargetTexture(nullptr);
    }
    else if (ImGui::Button("Add Target Texture"))
        AddTargetTexture();
}

void Camera::InspectTargetCamera()
{
    NameField("Current target camera's space name: ", "Target camera space:  ", mTargetSpaceName);
    NameField("Current target camera's object name: ", "Target camera object: ", mTargetCameraName);
    if (mTargeting)
    {
        ImGui::Checkbox("Target view rectangle", &mTargetViewRect);
        ImGui::Checkbox("Target position", &mTargetPosition);
        if (ImGui::Button("Delete target camera"))
            mTargeting = false;
    }
    else if (ImGui::Button("Get target camera"))
        AcquireTargetCamera();
}

void Camera::InspectMask()
{
    NameField("Current mask's space name: ", "Mask space:  ", mMaskSpaceName);
    NameField("Current mask's object name: ", "Mask object: ", mMaskObjectName);
    if (mHasMask)
    {
        if (ImGui::Button("Delete mask"))
        {
            mMaskTexture = nullptr;
            mHasMask = false;
        }
    }
    else if (ImGui::Button("Get mask"))
        AcquireMask();
}
