#pragma once
// Pictures of the smaller exports: the tentacle creature, the noise source,
// the target marker and the menu figure's cloak. Design units, drawn
// "pointing right" where a part lies along its bone.
#include "Canvas.h"

namespace prop_parts
{
inline constexpr double kTentacle[2] = {240, 2240}; // bottom to top
inline constexpr double kPalm[2] = {240, 220};
inline constexpr double kFingerBase[2] = {130, 56};
inline constexpr double kFingerTip[2] = {120, 48};
inline constexpr double kRing[2] = {600, 600};
inline constexpr double kBurst[2] = {240, 240};
inline constexpr double kReticle[2] = {300, 300};
inline constexpr double kArrow[2] = {70, 56};
inline constexpr double kCloak[2] = {300, 440};

Canvas Tentacle(double pixelsPerUnit);
Canvas Palm(double pixelsPerUnit);
Canvas FingerBase(double pixelsPerUnit);
Canvas FingerTip(double pixelsPerUnit);
Canvas NoiseRing(double pixelsPerUnit);
Canvas NoiseBurst(double pixelsPerUnit);
Canvas ReticleRing(double pixelsPerUnit);
Canvas ReticleArrow(double pixelsPerUnit);
Canvas MenuCloak(double pixelsPerUnit);
} // namespace prop_parts
