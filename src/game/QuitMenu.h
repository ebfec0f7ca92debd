#pragma once
#include "game/OptionsMenuComp.h"

// The dialog that asks whether to quit the game: a horizontal list shown while
// gQuitDialogShown is set.
class QuitMenu : public OptionsMenuComp
{
public:
    ZENTRIK_TYPE(QuitMenu, OptionsMenuComp)

    void UpdateMenu() override;
};
