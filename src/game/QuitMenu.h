#pragma once
#include "game/OptionsMenuComp.h"

// The dialog that asks whether to quit the game: a horizontal list shown while
// gQuitDialogShown is set.
class QuitMenu : public OptionsMenuComp
{
public:
    ZENTRIK_TYPE(QuitMenu, OptionsMenuComp)

    // The editor panel: "QuitMenu" and its remove button, which records the removal for
    // undo. (The return dialog keeps the options menu's panel.)
    void Inspect() override;
    void UpdateMenu() override;
};
