#include "spine/Slot.h"

#include "spine/Bone.h"
#include "spine/Skeleton.h"
#include "spine/SlotData.h"
#include "spine/VertexAttachment.h"

namespace spine
{

namespace
{

// Deform keys follow the timeline attachment, so a mesh that shares it (a
// linked mesh of the same parent) can take over the offsets.
bool SharesDeform(Attachment* from, Attachment* to)
{
    const auto* fromVertices = dynamic_cast<VertexAttachment*>(from);
    const auto* toVertices = dynamic_cast<VertexAttachment*>(to);
    return fromVertices != nullptr && toVertices != nullptr &&
           fromVertices->timelineAttachment == toVertices->timelineAttachment;
}

} // namespace

Slot::Slot(SlotData& data, Bone& bone)
    : mData(data), mBone(bone), mColor(data.color), mDarkColor(data.darkColor)
{
}

Skeleton& Slot::GetSkeleton() const
{
    return mBone.GetSkeleton();
}

bool Slot::HasDarkColor() const
{
    return mData.hasDarkColor;
}

void Slot::SetToSetupPose()
{
    mColor = mData.color;
    mDarkColor = mData.darkColor;
    // The setup pose has no deform, even when the same mesh stays on.
    mDeform.clear();
    if (mData.attachmentName.empty())
    {
        mAttachment = nullptr;
        return;
    }
    mAttachment = GetSkeleton().GetAttachment(mData.GetIndex(), mData.attachmentName);
}

void Slot::SetAttachment(Attachment* attachment)
{
    if (attachment == mAttachment)
    {
        return;
    }
    if (!SharesDeform(mAttachment, attachment))
    {
        mDeform.clear();
    }
    mAttachment = attachment;
}

} // namespace spine
