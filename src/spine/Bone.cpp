#include "spine/Bone.h"

#include "spine/BoneData.h"
#include "spine/Skeleton.h"

#include <cmath>
#include <numbers>

namespace spine
{

namespace
{

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// The bone's own axes before the parent: shearX turns the X axis, shearY the
// Y axis, each scaled by its own scale.
struct LocalAxes
{
    float a, b, c, d;
};

LocalAxes ComputeLocalAxes(const Bone& bone)
{
    const float rx = (bone.rotation + bone.shearX) * kDegToRad;
    const float ry = (bone.rotation + 90.0f + bone.shearY) * kDegToRad;
    return {bone.scaleX * std::cos(rx), bone.scaleY * std::cos(ry), bone.scaleX * std::sin(rx),
            bone.scaleY * std::sin(ry)};
}

} // namespace

Bone::Bone(BoneData& data, Skeleton& skeleton, Bone* parent)
    : mData(data), mSkeleton(skeleton), mParent(parent)
{
    SetToSetupPose();
}

void Bone::UpdateWorldTransform()
{
    // Inherit modes other than Normal are reported by the reader and posed
    // as Normal until they are implemented.
    const LocalAxes local = ComputeLocalAxes(*this);
    if (mParent == nullptr)
    {
        const float sx = mSkeleton.GetScaleX();
        const float sy = mSkeleton.GetScaleY();
        a = sx * local.a;
        b = sx * local.b;
        c = sy * local.c;
        d = sy * local.d;
        worldX = sx * x + mSkeleton.GetX();
        worldY = sy * y + mSkeleton.GetY();
        return;
    }
    const Bone& p = *mParent;
    a = p.a * local.a + p.b * local.c;
    b = p.a * local.b + p.b * local.d;
    c = p.c * local.a + p.d * local.c;
    d = p.c * local.b + p.d * local.d;
    worldX = p.a * x + p.b * y + p.worldX;
    worldY = p.c * x + p.d * y + p.worldY;
}

void Bone::SetToSetupPose()
{
    x = mData.x;
    y = mData.y;
    rotation = mData.rotation;
    scaleX = mData.scaleX;
    scaleY = mData.scaleY;
    shearX = mData.shearX;
    shearY = mData.shearY;
}

float Bone::GetWorldRotationX() const
{
    return std::atan2(c, a) * kRadToDeg;
}

} // namespace spine
