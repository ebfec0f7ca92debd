#pragma once
#include <vector>

namespace spine
{

class BoneData;
class Skeleton;

// A posed bone: local values (set by animations and scripts) and the world
// transform computed from them. World space is the skeleton's, y up:
// world point = [a b; c d] * local point + (worldX, worldY).
class Bone
{
public:
    Bone(BoneData& data, Skeleton& skeleton, Bone* parent);

    // From the local values and the parent's world transform (or the
    // skeleton's position and scale for the root).
    void UpdateWorldTransform();
    void SetToSetupPose();

    BoneData& GetData() const { return mData; }
    Skeleton& GetSkeleton() const { return mSkeleton; }
    Bone* GetParent() const { return mParent; }
    const std::vector<Bone*>& GetChildren() const { return mChildren; }
    bool IsActive() const { return mActive; }
    void SetActive(bool active) { mActive = active; }

    float GetX() const { return x; }
    void SetX(float value) { x = value; }
    float GetY() const { return y; }
    void SetY(float value) { y = value; }
    float GetRotation() const { return rotation; }
    void SetRotation(float value) { rotation = value; }
    float GetScaleX() const { return scaleX; }
    void SetScaleX(float value) { scaleX = value; }
    float GetScaleY() const { return scaleY; }
    void SetScaleY(float value) { scaleY = value; }
    float GetShearX() const { return shearX; }
    float GetShearY() const { return shearY; }

    float GetA() const { return a; }
    float GetB() const { return b; }
    float GetC() const { return c; }
    float GetD() const { return d; }
    float GetWorldX() const { return worldX; }
    float GetWorldY() const { return worldY; }
    // Rotation of the world X axis, degrees.
    float GetWorldRotationX() const;

    // Local values (animated), degrees for angles.
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float shearX = 0.0f;
    float shearY = 0.0f;

    // World transform.
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float worldX = 0.0f;
    float worldY = 0.0f;

private:
    friend class Skeleton;

    BoneData& mData;
    Skeleton& mSkeleton;
    Bone* mParent;
    std::vector<Bone*> mChildren;
    bool mActive = true;
};

} // namespace spine
