/*
 * Saves, loads and edits the settings for painting tiles: a cell size and an archetype file name.
 * Inspect changes the fields in place, and ToJson and FromJson share the same two keys, so a saved
 * component can be read back.
 */
#include "editor/Tilemap.h"

#include "core/FolderListing.h"
#include "core/JsonValues.h"
#include "editor/ComponentPanel.h"
#include "editor/Editor.h"
#include "editor/EditorFiles.h"
#include "editor/FiniteFields.h"
#include "editor/GuiText.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

namespace
{
constexpr const char* kArchetypeFolder = "Data/Archtypes";

// The "File" drop-down: one button per archetype file; a click picks it.
void ArchetypeCombo(std::string& archetype)
{
    if (!ImGui::BeginCombo("File", archetype.c_str()))
        return;
    for (const std::string& fileName : RegularFileNames(kArchetypeFolder))
        if (VerbatimButton(fileName))
            archetype = fileName;
    ImGui::EndCombo();
}

void CellSizeField(Vec2& cell)
{
    FiniteInputVec2("Collider Position", cell, "%.3f");
}
} // namespace

bool IsPlainArchetypeName(const std::string& name)
{
    // The two directory names are refused here by name, whatever IsPlainFileName says of them.
    return IsPlainFileName(name) && name != "." && name != "..";
}

void Tilemap::ToJson(nlohmann::json& out) const
{
    out["offset"] = Vec2ToJson(mOffset);
    out["Archtype"] = mArchtype;
}

void Tilemap::FromJson(const nlohmann::json& in)
{
    mOffset = Vec2FromJson(in.at("offset"));
    mArchtype = in.at("Archtype").get<std::string>();
}

void Tilemap::Inspect()
{
    if (!BeginComponentNode(*this, "Tilemap", "Remove Tilemap"))
        return;
    ImGui::Checkbox("Edit Tilemaps", &Editor::GetInstance()->mTileMode);
    ArchetypeCombo(mArchtype);
    CellSizeField(mOffset);
    // Closes the node that BeginComponentNode opened, so it is reached only when that call
    // returned true.
    ImGui::TreePop();
}
