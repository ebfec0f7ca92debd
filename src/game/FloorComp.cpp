#include "game/FloorComp.h"

#include "core/ZGameObject.h"

void FloorComp::Initialize()
{
    if (mOwner != nullptr && !mOwner->HasTag("Floor"))
        mOwner->mTags.push_back("Floor");
}

void FloorComp::Inspect() {}
