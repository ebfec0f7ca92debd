/*
 * Writes the shared walk as looping bone tracks: a thigh, shin and foot track per leg, then hips,
 * torso and head. The legs use the same formulas half a period apart, and the body terms run at
 * twice that rate.
 */
#include "Cycles.h"

#include <string>
#include <vector>

void AddWalkCycle(AnimationDef& animation, double duration, int samples, const WalkCycle& walk)
{
    for (const char* side : {"Front", "Back"})
    {
        const std::string s = side;
        const double offset = s == "Front" ? 0.0 : kPi;
        auto thigh = [&walk, offset](double p) { return walk.thighSwing * Wave(p, 1, offset); };
        // The knee bends while the leg swings forward and straightens under the body.
        auto shin = [&walk, offset](double p)
        { return walk.kneeBend - walk.kneeSwing * std::cos(2 * kPi * p + offset); };
        animation.Cycle("Thigh_" + s, "rotate", duration, samples,
                        [=](double p) { return std::vector<double>{thigh(p)}; });
        animation.Cycle("Shin_" + s, "rotate", duration, samples,
                        [=](double p) { return std::vector<double>{shin(p)}; });
        animation.Cycle("Foot_" + s, "rotate", duration, samples,
                        [=](double p) {
                            // Cancels only 0.8 of the leg's turn, so the foot still rolls a
                            // little. With thigh 0, shin -32 and footTilt -4 it gives 21.6.
                            return std::vector<double>{-0.8 * (thigh(p) + shin(p)) + walk.footTilt};
                        });
    }
    animation.Cycle(
        "hips", "translate", duration, samples,
        [&walk](double p) {
            // Runs from 0 down to -2 * hipsDip and never above the setup height; a dip of 5
            // reaches -10 at phases 0.25 and 0.75.
            return std::vector<double>{0.0, -walk.hipsDip + walk.hipsDip * std::cos(4 * kPi * p)};
        });
    animation.Cycle(
        "torso", "rotate", duration, samples,
        [&walk](double p)
        { return std::vector<double>{walk.torsoLean + walk.torsoBob * std::cos(4 * kPi * p)}; });
    animation.Cycle(
        "head", "rotate", duration, samples,
        [&walk](double p)
        { return std::vector<double>{walk.headTilt - walk.headBob * std::cos(4 * kPi * p)}; });
}
