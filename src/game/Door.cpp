/*
 * Draws the door's panel entry, whose button removes the component.
 */
#include "game/Door.h"

#include <imgui.h>

void Door::Inspect()
{
    ImGui::Separator();
    ImGui::TextUnformatted("Door");
    if (ImGui::Button("Remove Door"))
    {
        RemoveRecorded();
        return;
    }
    ImGui::Separator();
}
