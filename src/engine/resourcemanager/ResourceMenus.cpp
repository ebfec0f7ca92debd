// The resource manager's two menus in the editor's bar.
#include "resourcemanager/ResourceManager.h"

#include "editor/GuiText.h"

#include <imgui.h>

void ResourceManager::ShowResourcesToLoad()
{
    for (const std::string& label : SpriteFilesToLoad())
    {
        ImGui::Separator();
        if (VerbatimButton(label))
            Load(label);
    }
}

void ResourceManager::ShowLoadedResources()
{
    // A copy: "Delete" changes the map while the list is drawn.
    for (const std::string& path : LoadedResourcePaths())
    {
        // "%s": the path is shown as it is, never read as a format.
        if (!ImGui::TreeNodeEx(path.c_str(), ImGuiTreeNodeFlags_None, "%s", path.c_str()))
            continue;
        if (ImGui::Button("Delete"))
            DeleteResource(path);
        ImGui::TreePop();
    }
}
