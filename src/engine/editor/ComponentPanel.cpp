/*
 * Draws the shared top of a component's panel and carries out the removal behind its button. A
 * click leads to an undo record, a shutdown, the detachment from the owner and a stay in a static
 * list, which the editor empties at the end of its frame. The component thus outlives the panel
 * code that removed it.
 */
#include "editor/ComponentPanel.h"

#include "core/IComp.h"
#include "core/ZGameObject.h"
#include "editor/Editor.h"

#include <imgui.h>
#include <vector>

namespace
{
std::vector<std::unique_ptr<IComp>>& Removed()
{
    static std::vector<std::unique_ptr<IComp>> removed;
    return removed;
}
} // namespace

bool PanelHeader(const char* text, const char* removeLabel)
{
    ImGui::Separator();
    ImGui::TextUnformatted(text);
    ImGui::SameLine();
    return ImGui::Button(removeLabel);
}

bool RemoveButton(const char* removeLabel)
{
    ImGui::SameLine();
    return ImGui::Button(removeLabel);
}

int ChoiceNode(const char* node, std::span<const char* const> labels)
{
    int chosen = -1;
    if (!ImGui::TreeNode(node))
        return chosen;
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (ImGui::Button(labels[i]))
            chosen = static_cast<int>(i);
    ImGui::TreePop();
    return chosen;
}

void TakeOffOwner(IComp& component)
{
    if (component.mOwner == nullptr)
        return;
    KeepUntilFrameEnd(component.mOwner->RemoveComponent(&component));
}

void RemoveRecordedAndShutDown(IComp& component)
{
    // PushRemoveComponentUndo does nothing for an unattached component, so it must run before
    // TakeOffOwner, and before Shutdown can change the values it saves.
    PushRemoveComponentUndo(&component);
    component.Shutdown();
    TakeOffOwner(component);
}

bool BeginComponentNode(IComp& component, const char* node, const char* removeLabel)
{
    ImGui::Separator();
    if (!ImGui::TreeNode(node))
        return false;
    if (!RemoveButton(removeLabel))
        return true;
    // Popped here because a false result tells the caller neither to draw nor to pop.
    ImGui::TreePop();
    RemoveRecordedAndShutDown(component);
    return false;
}

void KeepUntilFrameEnd(std::unique_ptr<IComp> component)
{
    if (component != nullptr)
        Removed().push_back(std::move(component));
}

void FreeRemovedComponents()
{
    // Moved out first: a destructor may remove further components.
    std::vector<std::unique_ptr<IComp>> removed = std::move(Removed());
    Removed().clear();
    // Destructors run here on the local list; whatever they hand to KeepUntilFrameEnd lands in the
    // static list and waits for the next call.
    removed.clear();
}
