/*
 * Drives a body toward a hook through its velocity, leaving the movement itself to the physics.
 * Pulling carries the state between steps: a left press sets it, arrival clears it, and while it
 * is set the whip is left where it is.
 */
#include "game/HookScript.h"

#include "core/InputManager.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "game/AnimatorMGR.h"
#include "physics/RigidBody.h"

#include <cmath>
#include <imgui.h>
#include <string>

namespace
{
void AddTagOnce(ZGameObject& object, const char* tag)
{
    if (!object.HasTag(tag))
        object.mTags.push_back(tag);
}

// The first direct child of `space` named exactly `name`, or null.
ZGameObject* ChildNamed(const ZGameObject* space, const std::string& name)
{
    if (space == nullptr)
        return nullptr;
    for (ZGameObject* child : space->mChildren)
        if (child->mName == name)
            return child;
    return nullptr;
}
} // namespace

HookScript::HookScript()
{
    AnimatorMGR::GetInstance()->Register(this);
}

void HookScript::Initialize()
{
    Pulling = false;
    RegisterSelf();
    if (mOwner != nullptr)
        AddTagOnce(*mOwner, "PLAYER");
}

void HookScript::Update()
{
    if (mOwner == nullptr)
        return;
    auto* body = dynamic_cast<RigidBody*>(mOwner->FindComponent("RigidBody"));
    if (body == nullptr)
        return;
    // Without a hook the step ends here, so the whip is not placed either.
    const ZGameObject* hook = ChildNamed(mOwner->mSpace, "HOOK");
    if (hook == nullptr)
        return;

    // Tests the button's held state, so holding it past arrival sets Pulling again at the next
    // step.
    if (InputManager::GetInstance()->mLeftDown)
        Pulling = true;
    const Transform& self = mOwner->mTransform->mLocal;
    if (Pulling)
    {
        const Vec2 d{hook->mTransform->mLocal.positionX - self.positionX,
                     hook->mTransform->mLocal.positionY - self.positionY};
        const float length = std::sqrt(Dot(d, d));
        // Arriving ends the pull after this step's push.
        if (length < kArriveRadius)
            Pulling = false;
        // Dividing by the length keeps the speed constant: d = (3, 4) has length 5, the factor is
        // 2 and the velocity (6, 8), whose length is 10. At length zero there is no direction, and
        // the check avoids a division by zero.
        if (length > 0.0f)
            body->mVelocity = Scale(d, kPullSpeed / length);
        return;
    }

    if (ZGameObject* whip = ChildNamed(mOwner->mSpace, "WHIP"))
    {
        whip->mTransform->mLocal.positionX = self.positionX;
        whip->mTransform->mLocal.positionY = self.positionY;
    }
}

void HookScript::Inspect()
{
    ImGui::TextUnformatted("HookScript");
    if (ImGui::Button("Remove HookScript"))
        RemoveRecorded();
}
