/*
 * Keeps a collision shape's world block in step with its owner and handles its saving, loading and
 * editing. The offsets are the values a user sets; the world block is derived from them and the
 * owner's world transform at each Update, so an edit or a loaded block is overwritten there.
 * Initialize and Shutdown bracket the collider's time in the physics system's list.
 */
#include "physics/Collider.h"

#include "core/JsonValues.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "editor/ComponentPanel.h"
#include "editor/Editor.h"
#include "editor/FiniteFields.h"
#include "physics/PhysicsSystem.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <imgui.h>
#include <nlohmann/json.hpp>

namespace
{
// 2 pi in single precision: a collider turned by a whole turn still counts
// as unrotated.
constexpr float kFullTurn = 6.2831855f;

// The shape's text, or null for values that are no shape.
const char* ShapeText(int shape)
{
    switch (shape)
    {
    case Square:
        return "Collision Shape: Square";
    case Circle:
        return "Collision Shape: Circle";
    case OrientedSquare:
        return "Collision Shape: Oriented Square";
    default:
        return nullptr;
    }
}

// The saved shape: unknown values are written as a circle.
int SavedShape(int shape)
{
    return shape == Square || shape == OrientedSquare ? shape : Circle;
}
} // namespace

void Collider::Initialize()
{
    PhysicsSystem::GetInstance()->AddCollider(this);
}

void Collider::Update()
{
    // Without an owner or a transform the block keeps its last values, such as those read from a
    // file.
    if (mOwner == nullptr || mOwner->mTransform == nullptr)
        return;
    const Transform& world = mOwner->mTransform->mWorld;
    // Offsets are added along the world axes and do not turn with the owner: an owner at x = 10
    // with an offset of 2 gives 12 at any angle.
    mWorld.positionX = world.positionX + mPositionOffset.x;
    mWorld.positionY = world.positionY + mPositionOffset.y;
    mWorld.scaleX = world.scaleX + mScaleOffset.x;
    mWorld.scaleY = world.scaleY + mScaleOffset.y;
    mWorld.rotation = world.rotation + mRotationOffset;
    // Once turned, an oriented box for good; an unturned collider keeps its shape.
    if (mWorld.rotation != 0.0f && mWorld.rotation != kFullTurn)
        mShape = OrientedSquare;
}

void Collider::Shutdown()
{
    // The list it joined, even when its owner has moved to another space since.
    PhysicsSystem::GetInstance()->RemoveCollider(mListedSpace, this);
    mListedSpace = nullptr;
}

std::unique_ptr<IComp> Collider::Clone() const
{
    // Of the fields declared in this class only the ghost flag carries over. Shape, offsets and
    // world block start at their defaults, and the list pointer stays null because the copy has
    // not been registered.
    auto copy = std::make_unique<Collider>();
    copy->mGhost = mGhost;
    return copy;
}

void Collider::ToJson(nlohmann::json& out) const
{
    out["Position Offset"] = Vec2ToJson(mPositionOffset);
    out["Scale Offset"] = Vec2ToJson(mScaleOffset);
    out["Rotation Offset"] = static_cast<double>(mRotationOffset);
    out["Collider Position"] = Vec2ToJson({mWorld.positionX, mWorld.positionY});
    out["Collider Scale"] = Vec2ToJson({mWorld.scaleX, mWorld.scaleY});
    out["Collider Orientation"] = static_cast<double>(mWorld.rotation);
    // A shape value such as 3, which is no single shape, is written as 2.
    out["Collider Shape"] = SavedShape(mShape);
    out["Ghost"] = mGhost;
}

void Collider::FromJson(const nlohmann::json& in)
{
    // Every key is required: at() throws when one is missing, and the fields assigned before that
    // keep their new values.
    const Vec2 position = Vec2FromJson(in.at("Collider Position"));
    const Vec2 scale = Vec2FromJson(in.at("Collider Scale"));
    mWorld.positionX = position.x;
    mWorld.positionY = position.y;
    mWorld.scaleX = scale.x;
    mWorld.scaleY = scale.y;
    mPositionOffset = Vec2FromJson(in.at("Position Offset"));
    mScaleOffset = Vec2FromJson(in.at("Scale Offset"));
    mRotationOffset = ReadNumber(in.at("Rotation Offset"));
    mWorld.rotation = ReadNumber(in.at("Collider Orientation"));
    // The number is stored unchecked; the collision system tests it before using it as an index.
    mShape = ReadInteger(in.at("Collider Shape"));
    mGhost = in.at("Ghost").get<bool>(); // a number here is a type error
}

void Collider::Inspect()
{
    // The last TreePop closes the node opened here, so a closed node must return before reaching
    // it.
    if (!BeginComponentNode(*this, "Collider", "Remove Collider"))
        return;
    // These fields edit the offsets despite their labels; the world block follows at the next
    // Update.
    FiniteInputVec2("Collider Position", mPositionOffset, "%.3f");
    FiniteInputVec2("Collider Scale", mScaleOffset, "%.3f");
    FiniteInputFloat("Collider Rotation", mRotationOffset, 3.0f, 0.0f, "%.3f");
    ImGui::Checkbox("Ghost", &mGhost);
    if (const char* text = ShapeText(mShape))
    {
        ImGui::TextUnformatted(text);
        ImGui::SameLine();
    }
    if (ImGui::TreeNode("Select Shape"))
    {
        // On a collider whose world angle counts as turned, a circle or square picked here lasts
        // only until the next Update, which makes it an oriented box again.
        if (ImGui::Button("Circle"))
            mShape = Circle;
        if (ImGui::Button("Square"))
            mShape = Square;
        if (ImGui::Button("OBB"))
            mShape = OrientedSquare;
        ImGui::TreePop();
    }
    ImGui::TreePop();
    ImGui::Separator();
}
