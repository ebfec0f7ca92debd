#pragma once
#include "spine/Animation.h"
#include "spine/BoneData.h"
#include "spine/Event.h"
#include "spine/Skin.h"
#include "spine/SlotData.h"

#include <memory>
#include <string>
#include <vector>

namespace spine
{

// A whole export as read: bones, slots, skins, events and animations. The
// Find functions return null for unknown names and report each once.
class SkeletonData
{
public:
    SkeletonData();
    ~SkeletonData();
    SkeletonData(const SkeletonData&) = delete;
    SkeletonData& operator=(const SkeletonData&) = delete;

    BoneData* FindBone(const std::string& name) const;
    SlotData* FindSlot(const std::string& name) const;
    Skin* FindSkin(const std::string& name) const;
    EventData* FindEvent(const std::string& name) const;
    // First animation of that name in the export's order.
    Animation* FindAnimation(const std::string& name) const;

    std::vector<std::unique_ptr<BoneData>>& GetBones() { return bones; }
    std::vector<std::unique_ptr<SlotData>>& GetSlots() { return slots; }
    std::vector<std::unique_ptr<Skin>>& GetSkins() { return skins; }
    Skin* GetDefaultSkin() const { return defaultSkin; }
    std::vector<std::unique_ptr<EventData>>& GetEvents() { return events; }
    std::vector<std::unique_ptr<Animation>>& GetAnimations() { return animations; }

    std::string name;
    std::string hash;
    std::string version; // "skeleton.spine" of the export
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float fps = 30.0f;

    std::vector<std::unique_ptr<BoneData>> bones; // parents first
    std::vector<std::unique_ptr<SlotData>> slots; // setup draw order
    std::vector<std::unique_ptr<Skin>> skins;     // the default skin included
    Skin* defaultSkin = nullptr;                  // the skin named "default"
    std::vector<std::unique_ptr<EventData>> events;
    std::vector<std::unique_ptr<Animation>> animations;
};

} // namespace spine
