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

// A slot of its own on `bone` showing the picture `key`, centred at `centre`
// (setup world) at its design size; `shown` false leaves the slot empty in the
// setup pose.
void AddRegion(Export& e, const std::string& slot, const std::string& bone, const std::string& key,
               Canvas image, Vec2 centre, const double size[2], bool shown = true);
