#pragma once
// The pictures of the guards, in design units (export units at scale 1),
// facing right. Look 0 is the helmeted guard of the default skin, looks 1 to
// 5 the bare-headed guards of the skins "Enemy_1" to "Enemy_5".
#include "Canvas.h"

namespace enemy_parts
{
inline constexpr double kHead[2] = {170, 170};
inline constexpr double kTorso[2] = {150, 190};
inline constexpr double kCoat[2] = {170, 200};
inline constexpr double kUpperArm[2] = {56, 112};
inline constexpr double kForearm[2] = {50, 100};
inline constexpr double kHand[2] = {48, 54};
inline constexpr double kThigh[2] = {70, 160};
inline constexpr double kShin[2] = {62, 140};
inline constexpr double kBoot[2] = {96, 48};
inline constexpr double kLamp[2] = {70, 100};
inline constexpr double kGlow[2] = {500, 500};
inline constexpr double kStars[2] = {160, 70};

inline constexpr int kLooks = 6;

Canvas Head(double pixelsPerUnit, int look);
Canvas Torso(double pixelsPerUnit, int look);
Canvas Coat(double pixelsPerUnit, int look);
Canvas UpperArm(double pixelsPerUnit, bool back);
Canvas Forearm(double pixelsPerUnit, bool back);
Canvas Hand(double pixelsPerUnit, bool back);
Canvas Thigh(double pixelsPerUnit, bool back);
Canvas Shin(double pixelsPerUnit, bool back);
Canvas Boot(double pixelsPerUnit, bool back);
Canvas Lamp(double pixelsPerUnit, bool lit);
Canvas LightGlow(double pixelsPerUnit);
Canvas Stars(double pixelsPerUnit);
} // namespace enemy_parts
