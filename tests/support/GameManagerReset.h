#pragma once
// Puts the game manager's player and request flags back to their start-up
// values, so that one test's level flow does not reach into the next.
#include "game/GameManager.h"

inline void ResetGameManager()
{
    GameManager& game = *GameManager::GetInstance();
    game.mPlayer = nullptr;
    game.mRestartRequested = false;
    game.mRespawnRequested = false;
    game.mFadeInRunning = false;
    game.mFadesArmed = true;
    game.mLevelChangeRequested = false;
    game.mTextShown = true;
}
