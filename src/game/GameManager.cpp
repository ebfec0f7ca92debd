#include "game/GameManager.h"

void GameManager::Update()
{
    // The game flow arrives with the game's scripts.
}
