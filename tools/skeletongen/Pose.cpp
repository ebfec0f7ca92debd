/*
 * Merges poses and turns a list of key poses into bone timelines. A bone's channel gets a timeline
 * if at least one frame sets it, and frames that leave it out contribute the neutral value.
 */
#include "Pose.h"

// Values replace and do not add up: a rotation of 30 over one of 20 gives 30. Bones and channels
// that `over` lacks keep this pose's values.
Pose Pose::With(const Pose& over) const
{
    Pose out = *this;
    for (const auto& [bone, v] : over.rotate)
        out.rotate[bone] = v;
    for (const auto& [bone, v] : over.translate)
        out.translate[bone] = v;
    for (const auto& [bone, v] : over.scale)
        out.scale[bone] = v;
    return out;
}

// Keys are written in the order of `frames`; nothing here sorts them by time.
void AddPoses(AnimationDef& animation, const Rig& rig, const std::vector<PoseFrame>& frames,
              const std::set<std::string>& skip)
{
    for (const BoneDef& bone : rig.Bones())
    {
        if (skip.count(bone.name) != 0)
            continue;
        bool rotates = false;
        bool moves = false;
        bool scales = false;
        for (const PoseFrame& frame : frames)
        {
            rotates = rotates || frame.pose.rotate.count(bone.name) != 0;
            moves = moves || frame.pose.translate.count(bone.name) != 0;
            scales = scales || frame.pose.scale.count(bone.name) != 0;
        }
        if (rotates)
        {
            std::vector<K1> keys;
            for (const PoseFrame& frame : frames)
            {
                const auto found = frame.pose.rotate.find(bone.name);
                // A missing bone gets an explicit key, so it returns to the setup pose: if only
                // the middle of three frames turns it by 20, the keys are 0, 20, 0.
                keys.push_back({frame.time, found == frame.pose.rotate.end() ? 0.0 : found->second,
                                frame.ease});
            }
            animation.Rotate(bone.name, keys);
        }
        if (moves)
        {
            std::vector<K2> keys;
            for (const PoseFrame& frame : frames)
            {
                const auto found = frame.pose.translate.find(bone.name);
                const Vec2 v = found == frame.pose.translate.end() ? Vec2{} : found->second;
                keys.push_back({frame.time, v.x, v.y, frame.ease});
            }
            animation.Translate(bone.name, keys);
        }
        if (scales)
        {
            std::vector<K2> keys;
            for (const PoseFrame& frame : frames)
            {
                const auto found = frame.pose.scale.find(bone.name);
                // The neutral scale is 1; the zero default used for translation would collapse the
                // bone here.
                const Vec2 v = found == frame.pose.scale.end() ? Vec2{1.0, 1.0} : found->second;
                keys.push_back({frame.time, v.x, v.y, frame.ease});
            }
            animation.Scale(bone.name, keys);
        }
    }
}
