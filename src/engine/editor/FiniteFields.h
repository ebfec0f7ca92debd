#pragma once
// Number fields of the editor's panels that edit a copy and write it back
// only when edited into finite numbers: a typed "1e999" reads as an infinity,
// and a level holding one saves it as null and no longer loads.
#include "basictypes/Vec2.h"

bool IsFinite(Vec2 v);

bool FiniteInputFloat(const char* label, float& value, float step, float stepFast,
                      const char* format);
bool FiniteInputFloats(const char* label, float* values, int count, const char* format);
bool FiniteInputVec2(const char* label, Vec2& value, const char* format);
bool FiniteDragFloat(const char* label, float& value, float speed, float min, float max,
                     const char* format);
