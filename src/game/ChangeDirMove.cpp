/*
 * Steps an object back and forth along one axis by adding to its local position and then taking
 * away. Update advances Timer first and then picks the direction from it, so the half of the cycle
 * is judged at the end of the frame. Speed, MaxTime and Dir come from JSON or the panel and take
 * effect at the next step, while Timer is not saved.
 */
#include "game/ChangeDirMove.h"

#include "core/FrameRateController.h"
#include "core/JsonValues.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "editor/ComponentPanel.h"
#include "game/AnimatorMGR.h"
#include "game/ScriptPanel.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

namespace
{
constexpr float kFieldStep = 0.01f;
// As many decimals as the field's 64-character text holds.
constexpr const char* kFieldFormat = "%.200f";
constexpr std::int32_t kVertical = 0;
constexpr std::int32_t kHorizontal = 1;
} // namespace

void ChangeDirMove::Initialize()
{
    AnimatorMGR::GetInstance()->Register(this);
    Timer = 0.0f;
}

void ChangeDirMove::Update()
{
    const float dt = static_cast<float>(FrameRateController::GetInstance()->mDeltaTime);
    Timer += dt;
    // A negative Speed swaps the two halves. With Speed 2, Dir 0 and a 0.5 s frame the step is (0,
    // 1).
    const Vec2 step = Scale(Dir == 0 ? Vec2{0.0f, dt} : Vec2{dt, 0.0f}, Speed);
    const float half = MaxTime * 0.5f;

    if (mOwner != nullptr && mOwner->mTransform != nullptr)
    {
        Transform& local = mOwner->mTransform->mLocal;
        // At exactly half a cycle both apply: the object stands for that step.
        if (Timer <= half)
        {
            local.positionX += step.x;
            local.positionY += step.y;
        }
        if (Timer >= half)
        {
            local.positionX -= step.x;
            local.positionY -= step.y;
        }
    }
    // Time past MaxTime is dropped, not carried over: with MaxTime 1 and 0.4 s frames, the cycle
    // ends at 1.2.
    if (Timer >= MaxTime)
        Timer = 0.0f;
}

void ChangeDirMove::ToJson(nlohmann::json& out) const
{
    out["Speed"] = static_cast<double>(Speed);
    out["MaxTime"] = static_cast<double>(MaxTime);
    out["Dir"] = Dir;
}

void ChangeDirMove::FromJson(const nlohmann::json& in)
{
    Speed = ReadNumber(in.at("Speed"));
    MaxTime = ReadNumber(in.at("MaxTime"));
    Dir = ReadInteger(in.at("Dir"));
}

void ChangeDirMove::Inspect()
{
    if (PanelHeader("ChangeDirMove", "Remove ChangeDirMove"))
    {
        RemoveRecorded();
        return;
    }
    FiniteInputFloat("MaxTime", MaxTime, kFieldStep, kFieldStep, kFieldFormat);
    FiniteInputFloat("Move Speed", Speed, kFieldStep, kFieldStep, kFieldFormat);
    // Other values of Dir get no label here, though Update moves them horizontally.
    if (Dir == kVertical)
        ImGui::TextUnformatted("Vertical Movement");
    else if (Dir == kHorizontal)
        ImGui::TextUnformatted("Horizontal Movement");
    if (ImGui::TreeNode("Move Dir"))
    {
        if (ImGui::Button("Vertical"))
            Dir = kVertical;
        if (ImGui::Button("Horizontal"))
            Dir = kHorizontal;
        ImGui::TreePop();
    }
    ImGui::Separator();
}
