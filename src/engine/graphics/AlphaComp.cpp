/*
 * Fades the owner's sprite by a fixed amount per step, with the direction chosen by a box test
 * between owner and player. Initialize takes the resting alpha from the sprite and stores pointers
 * into the owner's world block. Update reads through those pointers, so it does nothing until
 * Initialize has run on an owner with a transform.
 */
#include "graphics/AlphaComp.h"

#include "core/JsonValues.h"
#include "core/ObjectPlacement.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "editor/ComponentPanel.h"
#include "editor/FiniteFields.h"
#include "game/GameManager.h"
#include "graphics/Renderable.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace
{
constexpr float kDefaultAlphaEnd = 0.5f;
constexpr float kDefaultAnimSpeed = 10.0f;

// The exact name means the exact class.
Renderable* SpriteOf(const ZGameObject* owner)
{
    return owner != nullptr ? static_cast<Renderable*>(owner->FindComponent("Renderable"))
                            : nullptr;
}
} // namespace

void AlphaComp::Initialize()
{
    mRenderable = SpriteOf(mOwner);
    if (mRenderable != nullptr)
    {
        mAlphaStart = mRenderable->mAlpha;
        mAlphaEnd = kDefaultAlphaEnd;
    }
    mAnimSpeed = kDefaultAnimSpeed;
    if (mOwner != nullptr && mOwner->mTransform != nullptr)
    {
        const Transform& world = mOwner->mTransform->mWorld;
        // Addresses rather than copies, so Update sees later moves of the owner; the transform
        // must outlive them.
        mWorldPosition = {&world.positionX, &world.positionY};
        mWorldScale = {&world.scaleX, &world.scaleY};
    }
    mActive = true;
}

bool AlphaComp::PlayerInside(Vec2 o, Vec2 s, Vec2 p, Vec2 q)
{
    // For a 4 by 4 owner at (0, 0) and a 2 by 2 player, x must be within 1 of the centre and y
    // above -3. A player at least as wide as the owner is never inside.
    return (s.x - q.x) * 0.5f > std::fabs(o.x - p.x) && (s.y + q.y) * 0.5f > o.y - p.y;
}

void AlphaComp::Update()
{
    // Initialize's pointer would dangle once the editor removes the sprite.
    mRenderable = SpriteOf(mOwner);
    const ZGameObject* player = GameManager::GetInstance()->mPlayer;
    if (player == nullptr || player->mTransform == nullptr || mRenderable == nullptr ||
        mWorldPosition.x == nullptr)
        return;
    // The default speed of 10 gives 0.1 per step. A step may pass the limit and the next one snaps
    // back: with an end of 0.5, 0.55 goes to 0.45, then 0.5.
    const float step = mAnimSpeed / 100.0f;
    float& alpha = mRenderable->mAlpha;
    if (PlayerInside(mWorldPosition.Get(), mWorldScale.Get(), WorldPosition(*player),
                     WorldScale(*player)))
        alpha = alpha > mAlphaEnd ? alpha - step : mAlphaEnd;
    else
        alpha = alpha < mAlphaStart ? alpha + step : mAlphaStart;
}

void AlphaComp::ToJson(nlohmann::json& out) const
{
    out["AlphaStart"] = static_cast<double>(mAlphaStart);
    out["AlphaEnd"] = static_cast<double>(mAlphaEnd);
    out["AnimSpeed"] = static_cast<double>(mAnimSpeed);
}

void AlphaComp::FromJson(const nlohmann::json& in)
{
    // A missing key throws here, and fields read before it keep their new values.
    mAlphaStart = ReadNumber(in.at("AlphaStart"));
    mAlphaEnd = ReadNumber(in.at("AlphaEnd"));
    mAnimSpeed = ReadNumber(in.at("AnimSpeed"));
}

void AlphaComp::Inspect()
{
    if (PanelHeader("AlphaComp", "Remove AlphaComp"))
    {
        TakeOffOwner(*this);
        return;
    }
    FiniteInputFloat("Alpha start value", mAlphaStart, 0.0f, 0.0f, "%.3f");
    FiniteInputFloat("Alpha end value", mAlphaEnd, 0.0f, 0.0f, "%.3f");
    FiniteInputFloat("Animation speed (from 1 to 10)", mAnimSpeed, 0.0f, 0.0f, "%.3f");
    ImGui::Separator();
}
