#include "core/TransformComp.h"

#include "core/JsonValues.h"
#include "core/SlotPool.h"

#include <nlohmann/json.hpp>

namespace
{
SlotPool& TransformPool()
{
    // Never destroyed: a transform outliving the statics may still be freed
    // at exit.
    static SlotPool* const pool = new SlotPool(sizeof(TransformComp), alignof(TransformComp));
    return *pool;
}

bool FromPool(std::size_t size, std::align_val_t alignment)
{
    return size == sizeof(TransformComp) && alignment == std::align_val_t{alignof(TransformComp)};
}
} // namespace

void* TransformComp::operator new(std::size_t size, std::align_val_t alignment)
{
    return FromPool(size, alignment) ? TransformPool().Allocate() : ::operator new(size, alignment);
}

void TransformComp::operator delete(void* transform, std::size_t size,
                                    std::align_val_t alignment) noexcept
{
    if (FromPool(size, alignment))
        TransformPool().Free(transform);
    else
        ::operator delete(transform, alignment);
}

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
