/*
 * Builds a slot's setup record; the bone is held by reference.
 */
#include "spine/SlotData.h"

#include <utility>

namespace spine
{

SlotData::SlotData(int index, std::string name, BoneData& bone)
    : mIndex(index), mName(std::move(name)), mBone(bone)
{
}

} // namespace spine
