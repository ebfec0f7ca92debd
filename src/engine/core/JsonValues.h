#pragma once
// The value encodings that object files and components share.
#include "basictypes/Vec2.h"

#include <nlohmann/json.hpp>

// A float from any JSON number, or from a boolean (false 0, true 1). Any other
// value throws the JSON library's type error "type must be number, but is ...".
float ReadNumber(const nlohmann::json& value);

// An int from any JSON number or boolean: floats are truncated, and values
// beyond int's range are clamped into it (NaN reads 0) instead of cast, which
// would be undefined. Other types throw as ReadNumber does.
int ReadInteger(const nlohmann::json& value);

// {"x": number, "y": number}.
nlohmann::json Vec2ToJson(Vec2 v);
// Both keys must be present; throws the JSON library's errors otherwise.
Vec2 Vec2FromJson(const nlohmann::json& value);

// A path point: {"x", "y", "t"}.
struct Vec2T
{
    float x = 0.0f;
    float y = 0.0f;
    float t = 0.0f;
};
nlohmann::json Vec2TToJson(const Vec2T& v);
Vec2T Vec2TFromJson(const nlohmann::json& value);
