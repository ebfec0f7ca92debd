#pragma once
#include "basictypes/Vec2.h"
#include "game/Animator.h"

#include <string>
#include <vector>

class ZGameObject;
struct ImGuiTextFilter;

// The search text of every WallTrigger panel's archetype list, with the GUI
// library's filter rules: comma-separated terms, "-" before a term excludes.
extern ImGuiTextFilter ArchetypeFilter;

// The paths ("Data/Archtypes/" and the file name) of the archetype files
// that pass ArchetypeFilter, in the folder listing's order.
std::vector<std::string> ArchetypeChoices();

// A box in the level that, the first time the player enters it, spawns an
// archetype (a level-transition fader, as a rule) over the whole view and
// hides the dialog text. It then goes inactive: it fires once per level load.
// The box is taken from the owner's local block once, at Initialize.
class WallTrigger : public Animator
{
public:
    ZENTRIK_TYPE(WallTrigger, Animator)

    // InitializeTriggerBox, shared with Checkpoint.
    void Initialize() override;
    // While active: when the first "Player" of the owner's space overlaps
    // the box, Spawn, hide the dialog text and go inactive.
    void Update() override;
    // "Archtype" (a string).
    void ToJson(nlohmann::json& out) const override;
    // "Archtype", which must be a string (the JSON library's type error
    // otherwise).
    void FromJson(const nlohmann::json& in) override;
    // The editor panel: the remove button (recorded for undo) and the
    // "Archtype" list, searched with ArchetypeFilter; a choice sets Archtype
    // to the file name and empties the search.
    void Inspect() override;

    // Loads Archtype under the owner's space and places it as the
    // level-transition faders are: Z-order 50, on the trigger's local
    // position, scale 800 x 400, its space re-sorted by Z. Null when nothing
    // was spawned: no such file, a malformed one, or a name that is not a
    // plain file name (reported on the console and standard error).
    ZGameObject* Spawn() const;

    Vec2 BoxCentre{0.0f, 0.0f};    // world units
    Vec2 BoxSize{0.0f, 0.0f};      // full width and height
    ZGameObject* Player = nullptr; // found at the last step; null when there was none
    // File name of the archetype to spawn, in "Data/Archtypes" (JSON
    // "Archtype", spelled so); empty spawns nothing.
    std::string Archtype;
};
