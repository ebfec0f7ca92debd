#pragma once
// The pictures of the player figure, in design units (export units at scale
// 1), facing right. Back-side limbs are painted darker.
#include "Canvas.h"

namespace character_parts
{
// Design sizes, used both to paint and to place the attachments.
inline constexpr double kHood[2] = {150, 150};
inline constexpr double kTunic[2] = {130, 185};
inline constexpr double kThigh[2] = {60, 150};
inline constexpr double kShin[2] = {54, 130};
inline constexpr double kBoot[2] = {84, 42};
inline constexpr double kSleeveUpper[2] = {46, 104};
inline constexpr double kSleeveLower[2] = {42, 96};
inline constexpr double kHand[2] = {40, 46};
inline constexpr double kCape[2] = {120, 270};
inline constexpr double kCursedArm[2] = {160, 56};
inline constexpr double kClaw[2] = {190, 110};
inline constexpr double kMask[2] = {80, 96};
inline constexpr double kMaskGlow[2] = {160, 160};

Canvas Hood(double pixelsPerUnit, double scale = 1.0);
Canvas Tunic(double pixelsPerUnit);
Canvas Thigh(double pixelsPerUnit, bool back);
Canvas Shin(double pixelsPerUnit, bool back);
Canvas Boot(double pixelsPerUnit, bool back);
Canvas SleeveUpper(double pixelsPerUnit, bool back);
Canvas SleeveLower(double pixelsPerUnit, bool back);
Canvas SmallHand(double pixelsPerUnit, bool back);
Canvas Cape(double pixelsPerUnit, double scale = 1.0);
Canvas CursedArm(double pixelsPerUnit, double scale = 1.0);
Canvas Claw(double pixelsPerUnit, double scale = 1.0);
// Variants 1 to 4 of the mask.
Canvas Mask(double pixelsPerUnit, int variant, double scale = 1.0);
Canvas MaskGlow(double pixelsPerUnit, double scale = 1.0);
} // namespace character_parts
