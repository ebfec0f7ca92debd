#include "game/CrunchyFloor.h"

#include "core/ZGameObject.h"

namespace
{
void AddTagOnce(ZGameObject& object, const char* tag)
{
    if (!object.HasTag(tag))
        object.mTags.push_back(tag);
}
} // namespace

void CrunchyFloor::Initialize()
{
    if (mOwner == nullptr)
        return;
    AddTagOnce(*mOwner, "FloorComp");
    AddTagOnce(*mOwner, "CrunchyFloor");
    RegisterSelf();
}
