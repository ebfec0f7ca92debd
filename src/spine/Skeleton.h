#pragma once
#include "spine/Bone.h"
#include "spine/Color.h"
#include "spine/Slot.h"

#include <memory>
#include <string>
#include <vector>

namespace spine
{

class Attachment;
class SkeletonData;
class Skin;

// A posed instance of skeleton data.
class Skeleton
{
public:
    explicit Skeleton(SkeletonData& data);
    ~Skeleton();
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    // Every bone's world transform, parents first.
    void UpdateWorldTransform();
    void SetToSetupPose();
    void SetBonesToSetupPose();
    // Setup colours and attachments, and the setup draw order.
    void SetSlotsToSetupPose();

    Bone* FindBone(const std::string& name) const;
    Slot* FindSlot(const std::string& name) const;
    int FindSlotIndex(const std::string& name) const; // -1 when unknown

    // With no skin before, the new skin's entries for the slots' setup
    // attachment names go on; otherwise `Skin::AttachAll` from the old one.
    // An unknown name reports and changes nothing. Null sets no skin.
    void SetSkin(const std::string& skinName);
    void SetSkin(Skin* newSkin);
    Skin* GetSkin() const { return mSkin; }

    // The current skin's entry, else the default skin's; null (reported
    // once) when neither has it.
    Attachment* GetAttachment(const std::string& slotName, const std::string& attachmentName) const;
    Attachment* GetAttachment(int slotIndex, const std::string& attachmentName) const;
    // Empty name clears the slot; unknown slot or attachment reports and
    // changes nothing.
    void SetAttachment(const std::string& slotName, const std::string& attachmentName);

    SkeletonData& GetData() const { return mData; }
    const std::vector<std::unique_ptr<Bone>>& GetBones() const { return mBones; }
    const std::vector<std::unique_ptr<Slot>>& GetSlots() const { return mSlots; }
    std::vector<Slot*>& GetDrawOrder() { return mDrawOrder; }
    const std::vector<Slot*>& GetDrawOrder() const { return mDrawOrder; }
    Bone* GetRootBone() const { return mBones.empty() ? nullptr : mBones.front().get(); }

    Color& GetColor() { return mColor; }
    float GetX() const { return mX; }
    void SetX(float x) { mX = x; }
    float GetY() const { return mY; }
    void SetY(float y) { mY = y; }
    void SetPosition(float x, float y)
    {
        mX = x;
        mY = y;
    }
    float GetScaleX() const { return mScaleX; }
    void SetScaleX(float scaleX) { mScaleX = scaleX; }
    float GetScaleY() const { return mScaleY; }
    void SetScaleY(float scaleY) { mScaleY = scaleY; }
    void SetScale(float scaleX, float scaleY)
    {
        mScaleX = scaleX;
        mScaleY = scaleY;
    }

private:
    // Bones that need a skin are active only when the current skin lists them.
    void UpdateActiveBones();

    SkeletonData& mData;
    std::vector<std::unique_ptr<Bone>> mBones;
    std::vector<std::unique_ptr<Slot>> mSlots;
    std::vector<Slot*> mDrawOrder;
    Skin* mSkin = nullptr;
    Color mColor;
    float mX = 0.0f;
    float mY = 0.0f;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
};

} // namespace spine
