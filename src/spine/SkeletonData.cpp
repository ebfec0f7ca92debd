/*
 * Looks up entries of the loaded skeleton data by name. The Find methods share one linear search
 * that differs only in the list and the kind word used for the report. The lists keep ownership,
 * so a returned pointer lasts only as long as its entry.
 */
#include "spine/SkeletonData.h"

#include "spine/Log.h"

namespace spine
{

namespace
{

// First entry named `name`; an unknown name is reported (once per message).
template <typename T>
T* FindNamed(const std::vector<std::unique_ptr<T>>& items, const std::string& name,
             const char* kind)
{
    for (const auto& item : items)
    {
        if (item->GetName() == name)
            return item.get();
    }
    // The kind is part of the text, so a missing bone "arm" and a missing slot "arm" count as two
    // messages.
    Report(std::string(kind) + " \"" + name + "\" not found in the skeleton data");
    return nullptr;
}

} // namespace

SkeletonData::SkeletonData() = default;
SkeletonData::~SkeletonData() = default;

BoneData* SkeletonData::FindBone(const std::string& boneName) const
{
    return FindNamed(bones, boneName, "bone");
}

SlotData* SkeletonData::FindSlot(const std::string& slotName) const
{
    return FindNamed(slots, slotName, "slot");
}

Skin* SkeletonData::FindSkin(const std::string& skinName) const
{
    return FindNamed(skins, skinName, "skin");
}

EventData* SkeletonData::FindEvent(const std::string& eventName) const
{
    return FindNamed(events, eventName, "event");
}

Animation* SkeletonData::FindAnimation(const std::string& animationName) const
{
    return FindNamed(animations, animationName, "animation");
}

} // namespace spine
