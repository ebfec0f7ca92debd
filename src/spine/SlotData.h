#pragma once
#include "spine/Color.h"

#include <string>

namespace spine
{

class BoneData;

enum class BlendMode
{
    Normal,
    Additive,
    Multiply,
    Screen
};

// The setup state of a slot; the slots' order is the setup draw order.
class SlotData
{
public:
    SlotData(int index, std::string name, BoneData& bone);

    int GetIndex() const { return mIndex; }
    const std::string& GetName() const { return mName; }
    BoneData& GetBoneData() const { return mBone; }

    Color color;
    Color darkColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool hasDarkColor = false;
    std::string attachmentName; // setup attachment; empty for none
    BlendMode blendMode = BlendMode::Normal;

private:
    int mIndex;
    std::string mName;
    BoneData& mBone;
};

} // namespace spine
