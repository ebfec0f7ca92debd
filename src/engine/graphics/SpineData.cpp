/*
 * Loads one export in stages that build on each other: the atlas, then the skeleton whose
 * attachments are looked up in that atlas, then the mixing data made from the skeleton. A stage
 * that fails is reported on the console and leaves its own pointer and the later ones null, so the
 * pointers tell how far loading got.
 */
#include "graphics/SpineData.h"

#include "core/FilePath.h"
#include "graphics/ZTextureLoader.h"
#include "spine/AttachmentLoader.h"
#include "spine/SkeletonJson.h"

#include <cstdio>
#include <iostream>

SpineData::SpineData(const std::string& atlasPath, const std::string& skeletonPath)
    : mAtlasPath(ForwardSlashes(atlasPath))
{
    std::string error;
    mAtlas = spine::Atlas::FromFile(mAtlasPath, &TheTextureLoader(), &error);
    if (mAtlas == nullptr)
    {
        std::printf("%s", "ERROR: COULD NOT LOAD ATLAS/n");
        std::fflush(stdout);
        std::cerr << "Could not load the atlas \"" << mAtlasPath << "\": " << error << '\n';
    }
    LoadSkeleton(skeletonPath);
}

SpineData::~SpineData()
{
    mStateData.reset();
    mSkeletonData.reset();
    mAtlas.reset();
}

void SpineData::LoadSkeleton(const std::string& skeletonPath)
{
    mStateData.reset();
    mSkeletonData.reset();
    if (mAtlas == nullptr)
    {
        std::printf("%s", "ERROR! ATLAS SHOULD BE BEFORE SKELETON");
        std::fflush(stdout);
        return;
    }
    const std::string path = ForwardSlashes(skeletonPath);
    spine::AtlasAttachmentLoader attachments(*mAtlas);
    spine::SkeletonJson reader(attachments);
    reader.SetScale(kSkeletonReaderScale);
    mSkeletonData = reader.ReadSkeletonDataFile(path);
    if (mSkeletonData == nullptr)
    {
        std::printf("%s", "ERROR! Could not load skel data");
        std::fflush(stdout);
        std::cerr << "Could not load the skeleton \"" << path << "\": " << reader.GetError()
                  << '\n';
        return;
    }
    mStateData = std::make_unique<spine::AnimationStateData>(*mSkeletonData);
    // After a failed reload this still names the skeleton read before, so test mSkeletonData, not
    // the path, to learn whether data is present.
    mSkeletonPath = path;
}
