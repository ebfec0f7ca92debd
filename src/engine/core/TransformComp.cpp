/*
 * Edits, saves and composes an object's placement. The editor panel writes straight into the local
 * block, and its undo record is made from a copy taken before the widgets ran. The matrix reads
 * the world block alone, so a local edit reaches it only after the world block is recomputed.
 * Memory for the class itself comes from one shared slot pool.
 */
#include "core/TransformComp.h"

#include "core/JsonValues.h"
#include "core/SlotPool.h"
#include "core/ZGameObject.h"
#include "editor/Editor.h"
#include "editor/FiniteFields.h"
#include "editor/TranslationChangeBlock.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

namespace
{
SlotPool& TransformPool()
{
    // Never destroyed: a transform outliving the statics may still be freed
    // at exit.
    static SlotPool* const pool = new SlotPool(sizeof(TransformComp), alignof(TransformComp));
    return *pool;
}

// New and delete both ask this, so memory goes back to where it came from. A derived class of
// another size uses the heap.
bool FromPool(std::size_t size, std::align_val_t alignment)
{
    return size == sizeof(TransformComp) && alignment == std::align_val_t{alignof(TransformComp)};
}

// Compares bits, not values: 0.0 and -0.0 differ, while a NaN matches an identical NaN, so an
// untouched NaN does not count as an edit.
bool SameBits(float a, float b)
{
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

void EditPair(const char* label, float& x, float& y)
{
    float values[2] = {x, y};
    if (FiniteInputFloats(label, values, 2, "%.3f"))
    {
        x = values[0];
        y = values[1];
    }
}

// `step` 0 shows no step buttons.
void EditSingle(const char* label, float& target, float step)
{
    FiniteInputFloat(label, target, step, step, "%.3f");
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

// Leaves zOrder as it was, since the 2D form sets only the other five fields.
void Transform::Set2D(const Transform2D& t)
{
    positionX = t.positionX;
    positionY = t.positionY;
    scaleX = t.scaleX;
    scaleY = t.scaleY;
    rotation = t.rotation;
}

bool SameTransform(const Transform& a, const Transform& b)
{
    return SameBits(a.scaleX, b.scaleX) && SameBits(a.scaleY, b.scaleY) &&
           SameBits(a.positionX, b.positionX) && SameBits(a.positionY, b.positionY) &&
           SameBits(a.rotation, b.rotation) && SameBits(a.zOrder, b.zOrder);
}

void TransformComp::Inspect()
{
    const Transform before = mLocal;
    ImGui::Separator();
    if (ImGui::TreeNode("Transform"))
    {
        EditPair("Position", mLocal.positionX, mLocal.positionY);
        EditSingle("Z-Order", mLocal.zOrder, 0.0f);
        EditPair("Scale", mLocal.scaleX, mLocal.scaleY);
        EditSingle("Rotation", mLocal.rotation, 3.0f);
        ImGui::TreePop();
    }
    ImGui::Separator();
    // Without an owner the edit still stands, but there is no object to file an undo record under.
    if (SameTransform(mLocal, before) || mOwner == nullptr)
        return;
    auto record = std::make_unique<TranslationChangeBlock>();
    record->Capture(before);
    Editor::GetInstance()->PushUndo(mOwner, std::move(record));
}

void TransformComp::ToJson(nlohmann::json& out) const
{
    out["position"] = Vec2ToJson({mLocal.positionX, mLocal.positionY});
    out["scale"] = Vec2ToJson({mLocal.scaleX, mLocal.scaleY});
    out["rotation"] = static_cast<double>(mLocal.rotation);
}

// Reads back only the rotation, and keeps the current one when the key is absent.
void TransformComp::FromJson(const nlohmann::json& in)
{
    if (in.contains("rotation"))
        mLocal.rotation = ReadNumber(in.at("rotation"));
}

Mat4 TransformComp::WorldMatrix() const
{
    // The z-order becomes the depth; turning about z and scaling z by 1 leave it unchanged.
    Mat4 matrix =
        Mat4Translate(IdentityMat4(), {mWorld.positionX, mWorld.positionY, mWorld.zOrder});
    matrix = Mat4Rotate(matrix, mWorld.rotation, {0.0f, 0.0f, 1.0f});
    return Mat4Scale(matrix, {mWorld.scaleX, mWorld.scaleY, 1.0f});
}
