#pragma once
#include "basictypes/Vec2.h"
#include "core/IComp.h"

#include <memory>

class Renderable;

// Makes its object's sprite see-through while the player stands behind it:
// each game step the alpha of the owner's "Renderable" moves towards
// mAlphaEnd while the player is inside the owner's box and back towards
// mAlphaStart otherwise. It registers with no system: the GameManager runs
// its Update once per game step.
class AlphaComp : public IComp
{
public:
    ZENTRIK_TYPE(AlphaComp, IComp)

    // Two floats of the owner's transform block, read in place.
    struct FloatPair
    {
        const float* x = nullptr;
        const float* y = nullptr;

        Vec2 Get() const { return {*x, *y}; }
    };

    // mAlphaStart := the sprite's alpha and mAlphaEnd := 0.5 when the owner
    // has a "Renderable"; mAnimSpeed := 10 either way; points at the owner's
    // world position and scale; active. The file's values are replaced.
    void Initialize() override;
    // One step of the fade, without frame-time scaling. Does nothing without
    // a player or a "Renderable", which is looked up again at every step:
    // the editor may remove it.
    void Update() override;
    std::unique_ptr<IComp> Clone() const override { return nullptr; }
    // "AlphaStart", "AlphaEnd", "AnimSpeed" (floating numbers).
    void ToJson(nlohmann::json& out) const override;
    // The same three keys: numbers, or booleans as 0 or 1; other types raise
    // the JSON library's type error 302.
    void FromJson(const nlohmann::json& in) override;
    // The editor panel; its remove button records no undo entry.
    void Inspect() override;

    // True when the player's box (world position p, scale q) lies inside
    // the owner's (world position o, scale s): wholly within its width, and
    // not too far below it; any height above counts as inside.
    static bool PlayerInside(Vec2 o, Vec2 s, Vec2 p, Vec2 q);

    float mAlphaStart = 0.0f; // alpha while the player is away
    float mAlphaEnd = 0.0f;   // alpha while the player is inside
    float mAnimSpeed = 0.0f;  // change per step, in hundredths of alpha
    // The owner's "Renderable" as the last step found it; null without one.
    Renderable* mRenderable = nullptr;
    FloatPair mWorldPosition; // the owner's world position; unset before Initialize
    FloatPair mWorldScale;    // the owner's world scale
};
