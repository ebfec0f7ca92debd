#pragma once
// Looping motions for AnimationDef::Cycle, shared by the figures.
#include "AnimationDef.h"
#include "Geometry.h"

#include <cmath>

// `cycles` sine periods over a cycle's phase 0..1, shifted by `offset` radians.
inline double Wave(double phase, double cycles, double offset = 0.0)
{
    return std::sin(2.0 * kPi * cycles * phase + offset);
}

// Rising from 0 to 1 and back once over a cycle, at 0 when the phase is `lag`:
// a breath, a curl.
inline double Swell(double phase, double lag = 0.0)
{
    return 0.5 - 0.5 * std::cos(2.0 * kPi * (phase - lag));
}

// A walk of the biped rig (Thigh_, Shin_ and Foot_ of "Front" and "Back",
// hips, torso, head): the legs half a cycle apart, the body bobbing twice per
// cycle, once on each step. Angles in degrees.
struct WalkCycle
{
    double thighSwing; // forward and back of hanging straight
    double kneeBend;   // mean shin rotation; negative bends the knee
    double kneeSwing;  // extra bend while the leg swings forward
    double footTilt;   // added to the turn that keeps the sole about level
    double hipsDip;    // how far the hips sink on each step
    double torsoLean;
    double torsoBob;
    double headTilt;
    double headBob; // against the torso's bob
};

void AddWalkCycle(AnimationDef& animation, double duration, int samples, const WalkCycle& walk);
