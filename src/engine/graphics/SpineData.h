#pragma once
#include "spine/AnimationStateData.h"
#include "spine/Atlas.h"
#include "spine/SkeletonData.h"

#include <memory>
#include <string>

// One loaded skeleton export: its atlas (pages through the program's texture
// loader), the skeleton read from its JSON and the mixing data on it.
class SpineData
{
public:
    // Paths may use "\"; they are read as "/".
    SpineData(const std::string& atlasPath, const std::string& skeletonPath);
    ~SpineData();
    SpineData(const SpineData&) = delete;
    SpineData& operator=(const SpineData&) = delete;

    // Reads the skeleton at 300 export units to a world unit, replacing the
    // previous skeleton and mixing data; on failure both stay null.
    void LoadSkeleton(const std::string& skeletonPath);

    // Declared first: skeleton data points into the atlas's regions, so the
    // atlas goes last.
    std::unique_ptr<spine::Atlas> mAtlas;
    std::unique_ptr<spine::SkeletonData> mSkeletonData; // null when reading failed
    std::unique_ptr<spine::AnimationStateData> mStateData;
    std::string mAtlasPath;
    std::string mSkeletonPath; // set only when reading succeeded
};

// The reader scale of every export: 300 export units are one world unit.
constexpr float kSkeletonReaderScale = 1.0f / 300.0f;
