/*
 * Pushes its owner's body left from mouse input, as a physics trial. The creator and Initialize
 * both register the script, and Update looks the body up afresh at each step.
 */
#include "game/GamePlayTest.h"

#include "core/InputManager.h"
#include "core/ZGameObject.h"
#include "game/AnimatorMGR.h"
#include "physics/RigidBody.h"

#include <imgui.h>

void GamePlayTest::Initialize()
{
    RegisterSelf();
}

void GamePlayTest::Update()
{
    if (mOwner == nullptr)
        return;
    auto* body = dynamic_cast<RigidBody*>(mOwner->FindComponent("RigidBody"));
    const InputManager& input = *InputManager::GetInstance();
    // Replaces the whole velocity, so vertical motion is cancelled too while the push lasts.
    if (body != nullptr && input.mRightDown && !input.mLeftDown)
        body->mVelocity = {-kPushSpeed, 0.0f};
}

void GamePlayTest::Inspect()
{
    if (ImGui::Button("Remove GamePlayTest"))
    {
        RemoveRecordedAndShutDown();
        return;
    }
    ImGui::Separator();
    ImGui::TextUnformatted("GampelayTest");
}

std::unique_ptr<IComp> TCreator<GamePlayTest>::Create() const
{
    auto script = std::make_unique<GamePlayTest>();
    // The list gets a plain pointer; ownership goes to the caller.
    AnimatorMGR::GetInstance()->Register(script.get());
    return script;
}
