#include "game/HowToPlayImage.h"

#include "core/GlobalFlags.h"
#include "core/InputCodes.h"
#include "core/InputManager.h"
#include "core/ZGameObject.h"
#include "game/AnimatorMGR.h"
#include "graphics/Renderable.h"

void HowToPlayImage::Initialize()
{
    AnimatorMGR::GetInstance()->AddAlways(this);
}

void HowToPlayImage::Shutdown()
{
    AnimatorMGR::GetInstance()->RemoveAlways(this);
}

void HowToPlayImage::Update()
{
    InputManager& input = *InputManager::GetInstance();
    if (gHowToPlayShown && (input.mButtons[kPadButtonA] || input.mKeyDown[kScancodeReturn] ||
                            input.mKeyDown[kScancodeEscape]))
    {
        // The closing press is used up, or the menu beneath would take it
        // again and reopen the picture: Return counts as reported, A as seen.
        // Only the key that is down is marked held: a held flag without a
        // press would hide the next press of that key.
        if (input.mKeyDown[kScancodeReturn])
            input.mKeyHeld[kScancodeReturn] = true;
        if (input.mButtons[kPadButtonA])
            input.mPrevButtons[kPadButtonA] = true;
        input.mButtons[kPadButtonA] = false;
        input.mKeyDown[kScancodeReturn] = false;
        gHowToPlayShown = false;
    }
    if (mOwner == nullptr)
        return;
    if (Renderable* sprite = mOwner->GetExactComponent<Renderable>())
        sprite->mVisible = gHowToPlayShown;
}
