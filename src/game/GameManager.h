#pragma once
#include "core/ISystem.h"

class ZGameObject;

// The game flow: finds the player, runs restarts, respawns and level changes.
class GameManager : public ISystem
{
public:
    ZENTRIK_TYPE(GameManager, ISystem)
    ZENTRIK_SYSTEM(GameManager)

    void Update() override;

    ZGameObject* mPlayer = nullptr; // found again at every game step after a pause
    bool mRestartRequested = false;
    bool mRespawnRequested = false;
    bool mFadeInRunning = false;
    bool mFadesArmed = true;
    bool mLevelChangeRequested = false;
    bool mTextShown = false; // dialog text is drawn
};
