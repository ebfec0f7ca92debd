/*
 * Spawns an archetype when the player overlaps a box, and offers the editor list from which that
 * archetype is picked. Initialize sets up the box; Update tests the player against it while
 * mActive holds and calls Spawn, which loads the file and places the result. The list works with
 * folder-qualified paths, whereas Archtype holds the bare file name that Spawn accepts.
 */
#include "game/WallTrigger.h"

#include "core/FolderListing.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "editor/ComponentPanel.h"
#include "editor/GuiText.h"
#include "game/Checkpoint.h"
#include "game/GameManager.h"

#include <imgui.h>
#include <iostream>
#include <nlohmann/json.hpp>

ImGuiTextFilter ArchetypeFilter;

namespace
{
constexpr const char* kArchetypeFolder = "Data/Archtypes";

constexpr float kSpawnZOrder = 50.0f;
constexpr Vec2 kSpawnScale{800.0f, 400.0f};

// The name comes from a level file and is joined to the archetype folder:
// only a name that stays inside that folder is opened.
bool IsPlainFileName(const std::string& name)
{
    // Both slash kinds are refused, and so is ".." anywhere in the name: "a.json" passes, while
    // "../a.json" and even "a..b" do not.
    return name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

void ReportUnsafeName(const std::string& name)
{
    const std::string message =
        "WallTrigger: archetype \"" + name + "\" is not a plain file name; nothing spawned";
    std::cout << message << std::endl;
    std::cerr << "halvenor: " << message << std::endl;
}
} // namespace

void WallTrigger::Initialize()
{
    InitializeTriggerBox(*this, BoxCentre, BoxSize);
}

void WallTrigger::Update()
{
    if (!mActive || mOwner == nullptr)
        return;
    Player = FindSpacePlayer(*mOwner);
    if (Player == nullptr || !PlayerOverlapsBox(*Player, BoxCentre, BoxSize))
        return;
    Spawn();
    // Whether or not anything came of it, the trigger has fired.
    GameManager::GetInstance()->mTextShown = false;
    mActive = false;
}

ZGameObject* WallTrigger::Spawn() const
{
    if (mOwner == nullptr || mOwner->mSpace == nullptr || mOwner->mTransform == nullptr ||
        Archtype.empty())
        return nullptr;
    if (!IsPlainFileName(Archtype))
    {
        ReportUnsafeName(Archtype);
        return nullptr;
    }
    ZGameObject* spawned = gObjectManager.LoadArchetype(Archtype, mOwner->mSpace);
    if (spawned == nullptr || spawned->mTransform == nullptr)
        return nullptr;
    const Transform& at = mOwner->mTransform->mLocal;
    for (Transform* block : {&spawned->mTransform->mLocal, &spawned->mTransform->mWorld})
    {
        block->zOrder = kSpawnZOrder;
        block->positionX = at.positionX;
        block->positionY = at.positionY;
        block->scaleX = kSpawnScale.x;
        block->scaleY = kSpawnScale.y;
    }
    // Must follow the zOrder writes above; sorted earlier, the space would be ordered by the value
    // the archetype file brought along.
    if (spawned->mSpace != nullptr)
        spawned->mSpace->SortChildrenByZ();
    return spawned;
}

void WallTrigger::ToJson(nlohmann::json& out) const
{
    out["Archtype"] = Archtype;
}

void WallTrigger::FromJson(const nlohmann::json& in)
{
    Archtype = in.at("Archtype").get<std::string>();
}

std::vector<std::string> ArchetypeChoices()
{
    std::vector<std::string> paths;
    for (const std::string& name : RegularFileNames(kArchetypeFolder))
    {
        std::string path = std::string(kArchetypeFolder) + "/" + name;
        if (ArchetypeFilter.PassFilter(path.c_str()))
            paths.push_back(std::move(path));
    }
    return paths;
}

void WallTrigger::Inspect()
{
    const bool open = ImGui::TreeNode("WallTrigger");
    if (RemoveButton("Remove WallTrigger"))
    {
        // The remove button is drawn even when the node is folded, and TreeNode pushes nothing
        // when it returns false, so only an open node is popped.
        if (open)
            ImGui::TreePop();
        RemoveRecorded();
        return;
    }
    if (open)
    {
        if (ImGui::BeginCombo("Archtype", Archtype.c_str()))
        {
            // Drawn before the list is built, so a keystroke narrows the choices in the same
            // frame.
            ArchetypeFilter.Draw("Search Archtype");
            for (const std::string& path : ArchetypeChoices())
                if (VerbatimButton(path))
                {
                    // The folder name has 14 characters and the extra 1 skips the slash, so
                    // "Data/Archtypes/a.json" is stored as "a.json".
                    Archtype = path.substr(std::string(kArchetypeFolder).size() + 1);
                    // The loop walks a vector that was already filtered, so clearing the filter
                    // here does not disturb it.
                    ArchetypeFilter.Clear();
                }
            ImGui::EndCombo();
        }
        ImGui::TreePop();
    }
    ImGui::Separator();
}
