#pragma once
#include "basictypes/Vec2.h"
#include "core/IComp.h"
#include "graphics/Mat4.h"

#include <memory>
#include <string>

class RenderTarget;
struct Transform;

// Makes its owner's space visible: every enabled camera draws the space once
// per frame, in ascending render order, with an orthographic view of
// mViewRect world units centred on its owner and 20 units in front of the
// z = 0 plane. A camera may draw into its own render target, follow a target
// camera, and use another camera's render target as its light mask.
class Camera : public IComp
{
public:
    ZENTRIK_TYPE(Camera, IComp)

    Camera();
    ~Camera() override;
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // Registers with the renderer (once) and points mTransformBlock at the
    // owner's local block.
    void Initialize() override;
    // Unregisters; other cameras forget it as their target, and objects
    // borrowing its owner's transform get their own back.
    void Shutdown() override;
    std::unique_ptr<IComp> Clone() const override;
    // Writes mViewRect under both "mViewRect" and "mViewportDimension" (the
    // key FromJson reads the view from), so a saved camera keeps its view
    // whatever window the last pass drew into.
    void ToJson(nlohmann::json& out) const override;
    void FromJson(const nlohmann::json& in) override;
    // The editor panel, in the tree node "Camera".
    void Inspect() override;

    // R(-r) x T(-x, -y, -20) of the owner's local position and rotation.
    Mat4 ViewMatrix() const;
    // T(x, y, 20) x R(r), the inverse of the view.
    Mat4 WorldMatrix() const;
    // Orthographic, mViewRect wide and high, mNear to mFar.
    Mat4 ProjectionMatrix() const;
    // Projection x view.
    Mat4 ViewProjMatrix() const;

    // Gives the camera a window-sized render target unless it has one.
    void AddTargetTexture();
    // Looks the target camera up by its two names; found: follow it in view
    // size and position.
    void AcquireTargetCamera();
    // Looks the mask camera up by its two names; found with a render target:
    // use that target as the light mask.
    void AcquireMask();

    float mNear = 1.0f;
    float mFar = 1000.0f;
    Vec2 mViewRect{1280.0f, 720.0f};      // view size in world units
    Transform* mTransformBlock = nullptr; // the owner's local block; a target's position lands here
    Vec2 mViewportPosition{0.0f, 0.0f};   // in window pixels, rewritten every pass
    // In window pixels, rewritten every pass; not saved (ToJson writes the view).
    Vec2 mViewportDimension{1.0f, 1.0f};
    bool mViewportNormalized = true; // shown by the panel only
    int mRenderOrder = 0;            // cameras draw in ascending order
    // Own render target, or null. Freed with the camera: masks and sprites
    // showing it are told first (ForgetRenderTarget).
    std::unique_ptr<RenderTarget> mTargetTexture;
    Camera* mTargetCamera = nullptr; // followed camera; cleared when it shuts down
    bool mLookupPending = true;      // target and mask are looked up at the first pass
    bool mTargeting = false;
    bool mTargetViewRect = false;
    bool mTargetPosition = false;
    std::string mTargetSpaceName;
    std::string mTargetCameraName;
    RenderTarget* mMaskTexture = nullptr; // the mask camera's target, not owned; cleared with it
    bool mHasMask = false;
    std::string mMaskSpaceName;
    std::string mMaskObjectName;

private:
    // The parts of the panel below the view sizes.
    void InspectTargetTexture();
    void InspectTargetCamera();
    void InspectMask();
    // Leaves the renderer's list; cameras following this one forget it.
    void Unregister();
    // Gives mask-camera objects that borrow the owner's transform their own
    // back, since the borrowed one goes with the owner.
    void ReleaseSharedTransform();
    // Frees the old render target (after the renderer has forgotten it) and
    // takes `target`.
    void ReplaceTargetTexture(std::unique_ptr<RenderTarget> target);
};

// The Camera of the named object of the named space, or null; each step stops
// at the first name that matches.
Camera* FindCamera(const std::string& spaceName, const std::string& objectName);
