/*
 * Looks up, replaces and removes a skin's attachments by slot index and name, and moves slots from
 * one skin's entries to another's.
 */
#include "spine/Skin.h"

#include "spine/Attachment.h"
#include "spine/Skeleton.h"

namespace spine
{

Skin::Skin(std::string name) : mName(std::move(name)) {}

Skin::~Skin() = default;

void Skin::SetAttachment(int slotIndex, const std::string& name,
                         std::unique_ptr<Attachment> attachment)
{
    if (attachment == nullptr)
    {
        // Erasing also destroys the attachment; a null pointer is not stored in the map.
        mAttachments.erase({slotIndex, name});
        return;
    }
    mAttachments[{slotIndex, name}] = std::move(attachment);
}

Attachment* Skin::GetAttachment(int slotIndex, const std::string& name) const
{
    const auto found = mAttachments.find({slotIndex, name});
    return found == mAttachments.end() ? nullptr : found->second.get();
}

void Skin::AttachAll(Skeleton& skeleton, const Skin& oldSkin) const
{
    const auto& slots = skeleton.GetSlots();
    for (const auto& [key, oldAttachment] : oldSkin.mAttachments)
    {
        const int slotIndex = key.first;
        if (slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= slots.size())
        {
            continue;
        }
        Slot& slot = *slots[static_cast<std::size_t>(slotIndex)];
        // Only a slot still showing the old skin's own attachment is switched; one that shows
        // something else keeps it.
        if (slot.GetAttachment() != oldAttachment.get())
        {
            continue;
        }
        // Without an entry of the same key here, the slot keeps the old skin's attachment.
        if (Attachment* replacement = GetAttachment(slotIndex, key.second))
        {
            slot.SetAttachment(replacement);
        }
    }
}

} // namespace spine
