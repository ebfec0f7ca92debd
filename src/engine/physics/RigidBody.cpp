#include "physics/RigidBody.h"

#include "core/FrameRateController.h"
#include "core/JsonValues.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "editor/ComponentPanel.h"
#include "editor/Editor.h"
#include "editor/FiniteFields.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kMaxStep = 0.05; // seconds integrated at most per frame

Transform* LocalBlockOf(const ZGameObject* owner)
{
    return owner != nullptr && owner->mTransform != nullptr ? &owner->mTransform->mLocal : nullptr;
}

Vec2 operator+(Vec2 a, Vec2 b)
{
    return {a.x + b.x, a.y + b.y};
}

Vec2 operator*(Vec2 v, float s)
{
    return {v.x * s, v.y * s};
}
} // namespace

void RigidBody::Initialize()
{
    RefreshCopies();
    PhysicsSystem::GetInstance()->AddRigidBody(this);
    CollisionSystem::GetInstance()->AddRigidBody(this, mDynamic);
}

void RigidBody::Update()
{
    // After a stall the measured frame time may be long; integrated in one
    // step, a falling body would pass through a floor before the collision
    // solver ever saw them overlap.
    const float dt =
        static_cast<float>(std::min(FrameRateController::GetInstance()->mDeltaTime, kMaxStep));
    const bool moves = mInverseMass != 0.0f && mDynamic;

    // Gravity as a force of weight: the body falls by mGravity whatever its mass.
    if (moves)
        mAcceleration = mAcceleration + mGravity * (1.0f / mInverseMass);
    RefreshCopies();
    // A body that does not move keeps its force sum.
    if (!moves)
        return;
    Transform* local = LocalBlockOf(mOwner);
    if (local == nullptr)
        return;

    mVelocity = mVelocity + mAcceleration * mInverseMass * dt;
    // Drag once per step, whatever the frame time.
    mVelocity = mVelocity * mDrag;
    local->positionX += mVelocity.x * dt;
    local->positionY += mVelocity.y * dt;

    mAcceleration = {0.0f, 0.0f};
    mPosition = {local->positionX, local->positionY};
}

void RigidBody::Shutdown()
{
    // The list it joined, even when its owner has moved to another space since.
    PhysicsSystem::GetInstance()->RemoveRigidBody(mListedSpace, this);
    mListedSpace = nullptr;
    CollisionSystem::GetInstance()->RemoveRigidBody(this);
}

std::unique_ptr<IComp> RigidBody::Clone() const
{
    auto copy = std::make_unique<RigidBody>();
    copy->mMass = mMass;
    copy->mInverseMass = mInverseMass;
    copy->mDrag = mDrag;
    copy->mVelocity = mVelocity;
    copy->mAcceleration = mAcceleration;
    copy->mGravity = mGravity;
    copy->mDynamic = mDynamic;
    return copy;
}

void RigidBody::ToJson(nlohmann::json& out) const
{
    out["Position"] = Vec2ToJson(mPosition);
    out["Scale"] = Vec2ToJson(mScale);
    out["Orientation"] = static_cast<double>(mOrientation);
    out["Velocity"] = Vec2ToJson(mVelocity);
    out["Acceleration"] = Vec2ToJson(mAcceleration);
    out["Gravity"] = Vec2ToJson(mGravity);
    out["Mass"] = static_cast<double>(mMass);
    out["Drag"] = static_cast<double>(mDrag);
    out["Dynamic"] = mDynamic;
}

// The copies read here are overwritten from the owner at Initialize.
void RigidBody::FromJson(const nlohmann::json& in)
{
    mPosition = Vec2FromJson(in.at("Position"));
    mScale = Vec2FromJson(in.at("Scale"));
    mOrientation = ReadNumber(in.at("Orientation"));
    mVelocity = Vec2FromJson(in.at("Velocity"));
    mAcceleration = Vec2FromJson(in.at("Acceleration"));
    mGravity = Vec2FromJson(in.at("Gravity"));
    mMass = ReadNumber(in.at("Mass"));
    mDrag = ReadNumber(in.at("Drag"));
    mDynamic = in.at("Dynamic").get<bool>(); // a number here is a type error
}

void RigidBody::RefreshCopies()
{
    const Transform* local = LocalBlockOf(mOwner);
    if (local == nullptr)
        return;
    mPosition = {local->positionX, local->positionY};
    mScale = {local->scaleX, local->scaleY};
    mOrientation = local->rotation;
}

void RigidBody::Inspect()
{
    ImGui::Separator();
    if (ImGui::TreeNode("Rigidbody"))
    {
        if (RemoveButton("Remove RigidBody"))
        {
            ImGui::TreePop();
            RemoveRecordedAndShutDown(*this);
            return;
        }
        FiniteInputVec2("Velocity", mVelocity, "%.3f");
        FiniteInputVec2("Acceleration", mAcceleration, "%.3f");
        FiniteInputFloat("Mass", mMass, 0.0f, 0.0f, "%.3f");
        FiniteInputFloat("Drag", mDrag, 0.0f, 0.0f, "%.3f");
        FiniteInputFloat("Gravity", mGravity.y, 0.0f, 0.0f, "%.3f");
        if (ImGui::Checkbox("Dynamic", &mDynamic))
        {
            CollisionSystem& collision = *CollisionSystem::GetInstance();
            collision.RemoveRigidBody(this);
            collision.AddRigidBody(this, mDynamic);
        }
        ImGui::TreePop();
    }
    RefreshCopies();
}
