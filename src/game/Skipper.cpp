#include "game/Skipper.h"

#include "core/InputCodes.h"
#include "core/InputManager.h"
#include "core/WorldQueries.h"
#include "core/ZGameObject.h"
#include "game/AntiLogo.h"
#include "game/Logo.h"
#include "game/Warper.h"

#include <vector>

namespace
{
// Reads a mouse button's press and clears it.
bool TakeMouse(bool& down)
{
    const bool was = down;
    down = false;
    return was;
}

// The first skip input, tested in order; the tests after it are not made.
bool SkipPressed(InputManager& input)
{
    return input.KeyTriggered(kScancodeSpace) || input.KeyTriggered(kScancodeReturn) ||
           input.KeyTriggered(kScancodeEscape) || TakeMouse(input.mLeftDown) ||
           TakeMouse(input.mRightDown) || input.ButtonTriggered(kPadButtonA) ||
           input.ButtonTriggered(kPadButtonStart);
}

// The component named `typeName` of the first object that has one; null when
// none has. Names are exact: a Warper is not found as "Logo".
template <class T> T* FirstScript(const char* typeName)
{
    const std::vector<ZGameObject*> objects = FindAllWithComponent(typeName);
    if (objects.empty())
        return nullptr;
    return static_cast<T*>(objects.front()->FindComponent(typeName));
}
} // namespace

void Skipper::Update()
{
    if (!SkipPressed(*InputManager::GetInstance()))
        return;
    if (Logo* logo = FirstScript<Logo>("Logo"))
        logo->mTimer = logo->mFadeOutEnd; // ends, and asks, at its next update
    else if (AntiLogo* antiLogo = FirstScript<AntiLogo>("AntiLogo"))
        antiLogo->mCountdown = antiLogo->mFadeOutEnd;
    else if (Warper* warper = FirstScript<Warper>("Warper"))
        warper->mTimer = warper->mFadeBegin;
}
