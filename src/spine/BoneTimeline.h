#pragma once
#include "spine/CurveTimeline.h"

namespace spine
{

// Bone keys: rotate (degrees added to setup), translate (added), scale
// (multiplying setup), shear (added). Two-value kinds key x then y.
enum class BoneTimelineKind
{
    Rotate,
    Translate,
    TranslateX,
    TranslateY,
    Scale,
    ScaleX,
    ScaleY,
    Shear,
    ShearX,
    ShearY
};

class BoneTimeline : public CurveTimeline
{
public:
    BoneTimeline(BoneTimelineKind kind, int boneIndex, int frameCount);

    void Apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event*>* events,
               float alpha, MixBlend blend, MixDirection direction) override;
    std::vector<PropertyId> GetPropertyIds() const override;

    BoneTimelineKind GetKind() const { return mKind; }
    int GetBoneIndex() const { return mBoneIndex; }
    static int ValueCountOf(BoneTimelineKind kind);

private:
    BoneTimelineKind mKind;
    int mBoneIndex;
};

} // namespace spine
