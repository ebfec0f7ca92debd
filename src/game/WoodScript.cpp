#include "game/WoodScript.h"

#include "core/ZGameObject.h"

void WoodScript::Initialize()
{
    if (mOwner != nullptr && !mOwner->HasTag("WOOD"))
        mOwner->mTags.push_back("WOOD");
}

void WoodScript::Inspect() {}
