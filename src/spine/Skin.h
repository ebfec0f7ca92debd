#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace spine
{

class Attachment;
class BoneData;
class Skeleton;

// Maps (slot index, placeholder name) to an attachment; owns its attachments.
class Skin
{
public:
    explicit Skin(std::string name);
    ~Skin();
    Skin(const Skin&) = delete;
    Skin& operator=(const Skin&) = delete;

    const std::string& GetName() const { return mName; }

    // Replaces (and frees) an attachment under the same key.
    void SetAttachment(int slotIndex, const std::string& name,
                       std::unique_ptr<Attachment> attachment);
    // Null when the skin has no such entry.
    Attachment* GetAttachment(int slotIndex, const std::string& name) const;

    // For every slot of the skeleton whose current attachment is `oldSkin`'s
    // entry, puts this skin's entry of the same key on the slot.
    void AttachAll(Skeleton& skeleton, const Skin& oldSkin) const;

    const std::map<std::pair<int, std::string>, std::unique_ptr<Attachment>>& GetAttachments() const
    {
        return mAttachments;
    }
    std::vector<BoneData*>& GetBones() { return mBones; }
    const std::vector<BoneData*>& GetBones() const { return mBones; }

private:
    std::string mName;
    std::map<std::pair<int, std::string>, std::unique_ptr<Attachment>> mAttachments;
    std::vector<BoneData*> mBones; // skin-required bones this skin activates
};

} // namespace spine
