#pragma once
#include "basictypes/Vec2.h"
#include "core/IComp.h"

// A body that moves under gravity and drag and is pushed apart from others
// by the collision solver. Every body has an inverse mass of 1.
class RigidBody : public IComp
{
public:
    ZENTRIK_TYPE(RigidBody, IComp)

    // Refreshes the copies and registers with the physics and collision
    // systems.
    void Initialize() override;
    // One integration step by the frame time, at most 1/20 s: after a stall
    // (a level load) a whole long frame at once would carry bodies through floors.
    void Update() override;
    // Leaves both systems.
    void Shutdown() override;
    std::unique_ptr<IComp> Clone() const override;
    void ToJson(nlohmann::json& out) const override;
    void FromJson(const nlohmann::json& in) override;
    // The editor panel. Ticking "Dynamic" moves the body to the collision
    // list of its new kind.
    void Inspect() override;

    // Copies the owner's local position, scale and rotation.
    void RefreshCopies();

    Vec2 mPosition{0.0f, 0.0f};     // copy of the owner's local position
    Vec2 mScale{1.0f, 1.0f};        // copy of the owner's local scale
    float mOrientation = 0.0f;      // copy of the owner's local rotation
    Vec2 mVelocity{0.0f, 0.0f};     // world units per second
    Vec2 mAcceleration{0.0f, 0.0f}; // force sum of this step
    Vec2 mGravity{0.0f, -10.0f};
    float mInverseMass = 1.0f; // only Clone sets it
    float mMass = 1.0f;        // saved and edited, not used by the motion
    float mDrag = 0.99f;       // velocity factor per step
    bool mDynamic = false;     // false: a static body others collide with

    // The space whose lists hold the body, kept so it leaves those lists
    // even after its owner moved.
    const class ZGameObject* mListedSpace = nullptr;
};
