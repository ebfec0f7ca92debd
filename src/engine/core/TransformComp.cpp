#include "core/TransformComp.h"

#include "core/JsonValues.h"

#include <nlohmann/json.hpp>

void Transform::Set2D(const Transform2D& t)
{
    positionX = t.positionX;
    positionY = t.positionY;
    scaleX = t.scaleX;
    scaleY = t.scaleY;
    rotation = t.rotation;
}

void TransformComp::ToJson(nlohmann::json& out) const
{
    out["position"] = Vec2ToJson({mLocal.positionX, mLocal.positionY});
    out["scale"] = Vec2ToJson({mLocal.scaleX, mLocal.scaleY});
    out["rotation"] = static_cast<double>(mLocal.rotation);
}

void TransformComp::FromJson(const nlohmann::json& in)
{
    if (in.contains("rotation"))
        mLocal.rotation = ReadNumber(in.at("rotation"));
}

Mat4 TransformComp::WorldMatrix() const
{
    Mat4 matrix =
        Mat4Translate(IdentityMat4(), {mWorld.positionX, mWorld.positionY, mWorld.zOrder});
    matrix = Mat4Rotate(matrix, mWorld.rotation, {0.0f, 0.0f, 1.0f});
    return Mat4Scale(matrix, {mWorld.scaleX, mWorld.scaleY, 1.0f});
}
