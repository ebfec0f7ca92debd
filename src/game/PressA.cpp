/*
 * Latches the first confirm press and acts on the latch, so the press need not last.
 */
#include "game/PressA.h"

#include "core/InputCodes.h"
#include "core/InputManager.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"

void PressA::Update()
{
    InputManager& input = *InputManager::GetInstance();
    if (input.ButtonTriggered(kPadButtonA) || input.KeyTriggered(kScancodeReturn) ||
        input.KeyTriggered(kScancodeSpace))
        mPressed = true;
    // The latch is tested, not the input, so the spawn repeats on later updates.
    if (mPressed && mOwner != nullptr)
        gObjectManager.LoadArchetype("FederToTutorial.json", mOwner->mSpace);
}

void PressA::Inspect() {}
