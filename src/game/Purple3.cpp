/*
 * While the options are closed, each update hides the owner's sprite; nothing here shows it again.
 */
#include "game/Purple3.h"

#include "core/GlobalFlags.h"
#include "core/ZGameObject.h"
#include "graphics/Renderable.h"

void Purple3::Update()
{
    if (gOptionsMenuShown || mOwner == nullptr)
        return;
    if (Renderable* sprite = mOwner->GetComponent<Renderable>())
        sprite->mVisible = false;
}
