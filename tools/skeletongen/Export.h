#pragma once
// One skeleton export as authored: its setup pose, animations and parts.
#include "AnimationDef.h"
#include "AtlasBuilder.h"
#include "Rig.h"

#include <string>
#include <vector>

struct Export
{
    explicit Export(const std::string& exportName) : name(exportName), atlas(exportName) {}

    std::string name; // folder and file base name under Data/Spine
    Rig rig;
    std::vector<AnimationDef> animations;
    AtlasBuilder atlas;

    AnimationDef& Animation(const std::string& animationName)
    {
        animations.emplace_back(animationName);
        return animations.back();
    }
};
