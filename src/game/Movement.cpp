#include "game/Movement.h"

#include "core/InputManager.h"
#include "core/ZGameObject.h"
#include "game/Aiming.h"
#include "graphics/Renderable.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"

#include <imgui.h>

namespace
{
// The owner's component of that exact name when it is of class T; a
// component of another class under the name counts as none.
template <class T> T* ComponentNamed(const ZGameObject& owner, const char* typeName)
{
    return dynamic_cast<T*>(owner.FindComponent(typeName));
}
} // namespace

void Movement::Initialize()
{
    OwnerObject = mOwner;
    Body = ComponentNamed<RigidBody>(*mOwner, "RigidBody");
    Sprite = ComponentNamed<Renderable>(*mOwner, "Renderable");
    Aim = ComponentNamed<Aiming>(*mOwner, "Aiming");
    BodyCollider = ComponentNamed<Collider>(*mOwner, "Collider");
    RegisterSelf();
    InputManager::GetInstance()->InitController();
    if (Body != nullptr)
        Body->mGravity = kPlayerGravity;
    if (!mOwner->HasTag("Player"))
        mOwner->mTags.push_back("Player");
}

void Movement::Inspect()
{
    ImGui::Separator();
    ImGui::TextUnformatted("Movement");
    if (ImGui::Button("Remove Movement"))
    {
        RemoveRecorded();
        return;
    }
    ImGui::Separator();
}

void Movement::Callback(spine::AnimationState* /*state*/, spine::EventType /*type*/,
                        spine::TrackEntry* /*entry*/, spine::Event* /*event*/)
{
}
