#pragma once
#include "game/Animator.h"

class Renderable;

// Marks a mask lying in the level as a hook target (tags "Target" and
// "Mask"); an arm thrown at it pulls the player to it. Keeps the "grabable"
// flag that levels save.
class MaskScript : public Animator
{
public:
    ZENTRIK_TYPE(MaskScript, Animator)

    // Tags the owner, joins the ticked list and finds the owner's sprite.
    void Initialize() override;
    // Grabable := true.
    void Update() override;
    // "grabable", a boolean.
    void ToJson(nlohmann::json& out) const override;
    // "grabable" must be present and a boolean: the JSON library's type
    // error otherwise.
    void FromJson(const nlohmann::json& in) override;
    // The editor panel: "Mask Script", its remove button (recorded for
    // undo) and the "Grabable" box.
    void Inspect() override;

    bool Grabable = false;        // true from the first game step on
    Renderable* Sprite = nullptr; // the owner's "Renderable"; null without one
};
