/*
 * Stores a bone's identity and parent link; pose values keep their defaults.
 */
#include "spine/BoneData.h"

#include <utility>

namespace spine
{

BoneData::BoneData(int index, std::string name, BoneData* parent)
    : mIndex(index), mName(std::move(name)), mParent(parent)
{
}

} // namespace spine
