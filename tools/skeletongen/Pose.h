#pragma once
// Pose-to-pose authoring: key poses at times, each a set of bone rotations,
// translations and scales relative to the setup pose; bones a pose leaves
// out sit at the setup value in that pose.
#include "AnimationDef.h"
#include "Geometry.h"
#include "Rig.h"

#include <map>
#include <set>
#include <string>
#include <vector>

struct Pose
{
    std::map<std::string, double> rotate;
    std::map<std::string, Vec2> translate;
    std::map<std::string, Vec2> scale;

    Pose& R(const std::string& bone, double degrees)
    {
        rotate[bone] = degrees;
        return *this;
    }
    Pose& T(const std::string& bone, double x, double y)
    {
        translate[bone] = {x, y};
        return *this;
    }
    Pose& S(const std::string& bone, double x, double y)
    {
        scale[bone] = {x, y};
        return *this;
    }
    // This pose with `over`'s values on top.
    Pose With(const Pose& over) const;
};

struct PoseFrame
{
    double time;
    Pose pose;
    Ease ease = kSoft; // towards the next frame
};

// One timeline per bone and kind that any frame sets, in the rig's bone
// order, with a key at every frame. Bones in `skip` are left to the caller.
void AddPoses(AnimationDef& animation, const Rig& rig, const std::vector<PoseFrame>& frames,
              const std::set<std::string>& skip = {});
