#pragma once
#include "JsonOut.h"

namespace spine
{
class Skeleton;
}

namespace posetool
{

// The skeleton's current pose: every bone's local and world transform in
// skeleton order, and every slot in draw order with its attachment, colours
// and world vertices. `withUVs` adds each region's and mesh's page UVs.
Json RecordPose(const spine::Skeleton& skeleton, bool withUVs);

} // namespace posetool
