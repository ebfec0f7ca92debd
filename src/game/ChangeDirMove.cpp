#include "game/ChangeDirMove.h"

#include "core/FrameRateController.h"
#include "core/JsonValues.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "game/AnimatorMGR.h"

#include <nlohmann/json.hpp>

void ChangeDirMove::Initialize()
{
    AnimatorMGR::GetInstance()->Register(this);
    Timer = 0.0f;
}

void ChangeDirMove::Update()
{
    const float dt = static_cast<float>(FrameRateController::GetInstance()->mDeltaTime);
    Timer += dt;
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

void ChangeDirMove::Inspect() {}
