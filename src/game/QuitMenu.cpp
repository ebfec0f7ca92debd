/*
 * Hands the shared dialog pass its own flag and highlight names; the panel stops drawing once its
 * remove button is pressed.
 */
#include "game/QuitMenu.h"

#include "core/GlobalFlags.h"

#include <imgui.h>

void QuitMenu::UpdateMenu()
{
    UpdateDialog(gQuitDialogShown, "Purple4", "Purple4.json");
}

void QuitMenu::Inspect()
{
    ImGui::Separator();
    ImGui::TextUnformatted("QuitMenu");
    if (ImGui::Button("Remove QuitMenu"))
    {
        RemoveRecorded();
        return;
    }
    ImGui::Separator();
}
