#pragma once
#include "core/ISystem.h"

#include <string>

class ZGameObject;

// The game flow between scripts and levels: level changes the transition
// scripts ask for, the restart when an enemy has seen the player, the respawn
// at the checkpoint once the restart fade covers the screen, the fade-in, and
// the alpha components. Scripts talk to it through its request flags.
class GameManager : public ISystem
{
public:
    ZENTRIK_TYPE(GameManager, ISystem)
    ZENTRIK_SYSTEM(GameManager)

    // One game step, first in every unpaused step.
    void Update() override;
    // mPlayer := the first object with a MovementStates; whether there is one.
    bool FindPlayer();

    ZGameObject* mPlayer = nullptr; // found again at every game step after a pause
    bool mRestartRequested = false;
    bool mRespawnRequested = false;
    bool mFadeInRunning = false;
    bool mFadesArmed = true;
    bool mLevelChangeRequested = false;
    bool mTextShown = true; // dialog text is drawn

private:
    // Loads the level of the last Logo, AntiLogo, Fad or Warper.
    void ChangeLevel();
    // "finallevel.json" again, its player at the old player's respawn point.
    void ReloadFinalLevel();
    // Starts the faders, freezes the player, sends the enemies to StayAlert.
    void Restart();
    // Reloads the faders' level with the player and camera at the respawn point.
    void Respawn();
    // A level load that forgets the player it destroys.
    void Load(const std::string& level);
};
