#pragma once
#include "spine/Color.h"

#include <vector>

namespace spine
{

class Attachment;
class Bone;
class Skeleton;
class SlotData;

// A posed slot: its colour, the attachment it shows and that attachment's
// deform offsets.
class Slot
{
public:
    Slot(SlotData& data, Bone& bone);

    // Colour and the setup attachment looked up through the skeleton's skin.
    void SetToSetupPose();

    SlotData& GetData() const { return mData; }
    Bone& GetBone() const { return mBone; }
    Skeleton& GetSkeleton() const;
    Color& GetColor() { return mColor; }
    const Color& GetColor() const { return mColor; }
    Color& GetDarkColor() { return mDarkColor; }
    bool HasDarkColor() const;

    Attachment* GetAttachment() const { return mAttachment; }
    // A different attachment clears the deform offsets.
    void SetAttachment(Attachment* attachment);

    // Deformed local vertices of a mesh (empty when not deformed).
    std::vector<float>& GetDeform() { return mDeform; }
    const std::vector<float>& GetDeform() const { return mDeform; }

private:
    SlotData& mData;
    Bone& mBone;
    Color mColor;
    Color mDarkColor;
    Attachment* mAttachment = nullptr; // owned by a skin
    std::vector<float> mDeform;
};

} // namespace spine
