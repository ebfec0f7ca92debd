#include "game/QuitMenu.h"

#include "core/GlobalFlags.h"

void QuitMenu::UpdateMenu()
{
    UpdateDialog(gQuitDialogShown, "Purple4", "Purple4.json");
}
