#include "game/TargetComp.h"

#include "core/ZGameObject.h"

void TargetComp::Initialize()
{
    if (mOwner != nullptr && !mOwner->HasTag("Target"))
        mOwner->mTags.push_back("Target");
}

void TargetComp::Inspect() {}
