/*
 * Builds a posable skeleton from its data and handles lookups, skins and setup poses on it. The
 * constructor creates the bones in data order, links each to a parent already built, then places
 * the slots on those bones. The skeleton owns both lists, while the draw order holds plain
 * pointers to the slots. Changing the skin swaps slot attachments and then recomputes which bones
 * are active, which decides what UpdateWorldTransform visits. Failed name lookups go to Report and
 * give null, -1 or no change.
 */
#include "spine/Skeleton.h"

#include "spine/Attachment.h"
#include "spine/Log.h"
#include "spine/SkeletonData.h"

namespace spine
{

namespace
{

// Finds the instance made from exactly this data object, comparing addresses rather than names.
template <typename T, typename Data>
T* FindByData(const std::vector<std::unique_ptr<T>>& items, const Data* data)
{
    if (data == nullptr)
    {
        return nullptr;
    }
    // The data index is the position when the data is consistent.
    const int index = data->GetIndex();
    // The index is only a shortcut, since skipped entries shift later ones. If the second of three
    // entries was skipped, the item with data index 2 sits at position 1 and the scan below finds
    // it.
    if (index >= 0 && static_cast<std::size_t>(index) < items.size() &&
        &items[static_cast<std::size_t>(index)]->GetData() == data)
    {
        return items[static_cast<std::size_t>(index)].get();
    }
    for (const auto& item : items)
    {
        if (&item->GetData() == data)
        {
            return item.get();
        }
    }
    return nullptr;
}

std::string SlotNameOf(const SkeletonData& data, int slotIndex)
{
    if (slotIndex >= 0 && static_cast<std::size_t>(slotIndex) < data.slots.size() &&
        data.slots[static_cast<std::size_t>(slotIndex)] != nullptr)
    {
        return data.slots[static_cast<std::size_t>(slotIndex)]->GetName();
    }
    // An index without a data entry still gives a readable message, such as "#7".
    return "#" + std::to_string(slotIndex);
}

} // namespace

Skeleton::Skeleton(SkeletonData& data) : mData(data)
{
    mBones.reserve(data.bones.size());
    for (const auto& boneData : data.bones)
    {
        if (boneData == nullptr)
        {
            Report("Skeleton '" + data.name + "': empty bone entry skipped");
            continue;
        }
        // Only bones built so far are searched, so a parent listed later in the data is not found.
        Bone* parent = FindByData(mBones, boneData->GetParent());
        if (boneData->GetParent() != nullptr && parent == nullptr)
        {
            Report("Bone '" + boneData->GetName() + "' comes before its parent; posed as a root");
        }
        // Each bone has its own heap allocation, so the pointers held by children and slots stay
        // valid as the vector grows.
        mBones.push_back(std::make_unique<Bone>(*boneData, *this, parent));
        if (parent != nullptr)
        {
            parent->mChildren.push_back(mBones.back().get());
        }
    }

    mSlots.reserve(data.slots.size());
    for (const auto& slotData : data.slots)
    {
        if (slotData == nullptr)
        {
            Report("Skeleton '" + data.name + "': empty slot entry skipped");
            continue;
        }
        Bone* bone = FindByData(mBones, &slotData->GetBoneData());
        if (bone == nullptr)
        {
            // The root is the first bone built; it is null only when no bone was built at all.
            bone = GetRootBone();
            if (bone == nullptr)
            {
                Report("Slot '" + slotData->GetName() + "' has no bone; skipped");
                continue;
            }
            Report("Slot '" + slotData->GetName() + "' has an unknown bone; put on the root");
        }
        mSlots.push_back(std::make_unique<Slot>(*slotData, *bone));
    }

    // Both calls need the finished lists: one flags the bones, the other fills the draw order from
    // the slots.
    UpdateActiveBones();
    SetSlotsToSetupPose();
}

Skeleton::~Skeleton() = default;

void Skeleton::UpdateWorldTransform()
{
    // One forward pass is enough, because a linked parent stands before its children in the list.
    for (const auto& bone : mBones)
    {
        if (bone->IsActive())
        {
            bone->UpdateWorldTransform();
        }
    }
}

void Skeleton::SetToSetupPose()
{
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose()
{
    for (const auto& bone : mBones)
    {
        bone->SetToSetupPose();
    }
}

void Skeleton::SetSlotsToSetupPose()
{
    // Rebuilt from the slot list, which drops any order a timeline has set.
    mDrawOrder.clear();
    mDrawOrder.reserve(mSlots.size());
    for (const auto& slot : mSlots)
    {
        mDrawOrder.push_back(slot.get());
        slot->SetToSetupPose();
    }
}

Bone* Skeleton::FindBone(const std::string& name) const
{
    for (const auto& bone : mBones)
    {
        if (bone->GetData().GetName() == name)
        {
            return bone.get();
        }
    }
    Report("Unknown bone '" + name + "' in skeleton '" + mData.name + "'");
    return nullptr;
}

Slot* Skeleton::FindSlot(const std::string& name) const
{
    const int index = FindSlotIndex(name);
    return index < 0 ? nullptr : mSlots[static_cast<std::size_t>(index)].get();
}

int Skeleton::FindSlotIndex(const std::string& name) const
{
    for (std::size_t i = 0; i < mSlots.size(); ++i)
    {
        if (mSlots[i]->GetData().GetName() == name)
        {
            return static_cast<int>(i);
        }
    }
    Report("Unknown slot '" + name + "' in skeleton '" + mData.name + "'");
    return -1;
}

void Skeleton::SetSkin(const std::string& skinName)
{
    for (const auto& skin : mData.skins)
    {
        if (skin != nullptr && skin->GetName() == skinName)
        {
            SetSkin(skin.get());
            return;
        }
    }
    Report("Unknown skin '" + skinName + "' in skeleton '" + mData.name + "'");
}

void Skeleton::SetSkin(Skin* newSkin)
{
    // Setting the current skin again does nothing, so it does not put back attachments changed
    // since.
    if (newSkin == mSkin)
    {
        return;
    }
    // A null skin leaves the slots' attachments as they are; only the skin pointer and the active
    // bones change.
    if (newSkin != nullptr)
    {
        if (mSkin != nullptr)
        {
            newSkin->AttachAll(*this, *mSkin);
        }
        else
        {
            for (std::size_t i = 0; i < mSlots.size(); ++i)
            {
                Slot& slot = *mSlots[i];
                const std::string& name = slot.GetData().attachmentName;
                if (name.empty())
                {
                    continue;
                }
                // A slot whose setup name the new skin lacks keeps what it shows now.
                if (Attachment* attachment = newSkin->GetAttachment(static_cast<int>(i), name))
                {
                    slot.SetAttachment(attachment);
                }
            }
        }
    }
    // Changed only after the attachments, so that AttachAll runs while the old skin is still
    // current. The bone flags read mSkin and must come after.
    mSkin = newSkin;
    UpdateActiveBones();
}

Attachment* Skeleton::GetAttachment(const std::string& slotName,
                                    const std::string& attachmentName) const
{
    const int index = FindSlotIndex(slotName);
    return index < 0 ? nullptr : GetAttachment(index, attachmentName);
}

Attachment* Skeleton::GetAttachment(int slotIndex, const std::string& attachmentName) const
{
    if (attachmentName.empty())
    {
        return nullptr;
    }
    // The current skin comes first, so its entry overrides the default skin's entry for the same
    // slot and name.
    if (mSkin != nullptr)
    {
        if (Attachment* attachment = mSkin->GetAttachment(slotIndex, attachmentName))
        {
            return attachment;
        }
    }
    if (mData.defaultSkin != nullptr)
    {
        if (Attachment* attachment = mData.defaultSkin->GetAttachment(slotIndex, attachmentName))
        {
            return attachment;
        }
    }
    Report("Unknown attachment '" + attachmentName + "' for slot '" + SlotNameOf(mData, slotIndex) +
           "' in skeleton '" + mData.name + "'");
    return nullptr;
}

void Skeleton::SetAttachment(const std::string& slotName, const std::string& attachmentName)
{
    const int index = FindSlotIndex(slotName);
    if (index < 0)
    {
        return;
    }
    Slot& slot = *mSlots[static_cast<std::size_t>(index)];
    if (attachmentName.empty())
    {
        // Only an empty name clears the slot; a name that is not found leaves the present
        // attachment in place.
        slot.SetAttachment(nullptr);
        return;
    }
    if (Attachment* attachment = GetAttachment(index, attachmentName))
    {
        slot.SetAttachment(attachment);
    }
}

void Skeleton::UpdateActiveBones()
{
    for (const auto& bone : mBones)
    {
        // Starting again from the data's flags switches off bones that only the previous skin had
        // turned on.
        bone->SetActive(!bone->GetData().skinRequired);
    }
    if (mSkin == nullptr)
    {
        return;
    }
    // A listed bone needs its ancestors posed too, even skin-only ones.
    for (const BoneData* listed : mSkin->GetBones())
    {
        // Walks up to the root: if the skin lists a hand under a skin-only arm, both become
        // active. A listed bone that this skeleton lacks gives null and the loop is skipped.
        for (Bone* bone = FindByData(mBones, listed); bone != nullptr; bone = bone->GetParent())
        {
            bone->SetActive(true);
        }
    }
}

} // namespace spine
