#pragma once
#include "basictypes/Vec2.h"
#include "core/IComp.h"

#include <string>

// Turns its object into a grid on which the editor paints tiles: each tile is
// a copy of one archetype, built as a child of the object at a grid cell.
// Nothing happens while the game runs; the component only keeps what to paint
// and the cell size, and the tiles are ordinary children (no list of them).
class Tilemap : public IComp
{
public:
    ZENTRIK_TYPE(Tilemap, IComp)

    // "offset" ({"x", "y"}), then "Archtype".
    void ToJson(nlohmann::json& out) const override;
    // Both keys are required; "Archtype" must be a string.
    void FromJson(const nlohmann::json& in) override;
    // The "Tilemap" node of the selected object's components: the editor's
    // tile mode, the archetype to paint and the cell size.
    void Inspect() override;

    std::string mArchtype; // archetype file name in "Data/Archtypes", with its extension
    Vec2 mOffset;          // cell width and height, world units; 0 snaps that axis to 0
};

// The archetype folder entry that painting may build: a plain file name, so
// that no path reaches outside "Data/Archtypes".
bool IsPlainArchetypeName(const std::string& name);
