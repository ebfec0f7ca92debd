#pragma once
#include "spine/Color.h"

#include <string>

namespace spine
{

// How a bone takes its parent's transform. Only `Normal` is computed; the
// others are read, reported once and treated as `Normal`.
enum class Inherit
{
    Normal,
    OnlyTranslation,
    NoRotationOrReflection,
    NoScale,
    NoScaleOrReflection
};

// The setup pose of one bone; a parent comes before its children.
class BoneData
{
public:
    BoneData(int index, std::string name, BoneData* parent);

    int GetIndex() const { return mIndex; }
    const std::string& GetName() const { return mName; }
    BoneData* GetParent() const { return mParent; }

    float GetLength() const { return length; }
    float GetX() const { return x; }
    float GetY() const { return y; }
    float GetRotation() const { return rotation; }
    void SetRotation(float degrees) { rotation = degrees; }
    float GetScaleX() const { return scaleX; }
    float GetScaleY() const { return scaleY; }
    float GetShearX() const { return shearX; }
    float GetShearY() const { return shearY; }

    float length = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f; // degrees, counter-clockwise
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float shearX = 0.0f; // degrees
    float shearY = 0.0f;
    Inherit inherit = Inherit::Normal;
    bool skinRequired = false; // active only when the skin lists it
    Color color{0.61f, 0.61f, 0.61f, 1.0f};

private:
    int mIndex;
    std::string mName;
    BoneData* mParent;
};

} // namespace spine
