#pragma once
// Typed access to the members of a parsed export for the JSON reader. Every
// accessor checks the JSON type; a wrong type throws ReadError, which the
// reader catches where the read starts. A member that is missing or JSON null
// takes the caller's default.
#include "spine/Color.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace spine::jsonread
{

// Object members keep the export's order (animations, object-form skins).
using Json = nlohmann::ordered_json;

class ReadError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// `where` is the member's path in the document, e.g. "bones[2].x".
[[noreturn]] void Fail(const std::string& where, const std::string& what);
std::string Child(const std::string& where, const char* key);
std::string Child(const std::string& where, const std::string& key);
std::string Child(const std::string& where, std::size_t index);

// Member `key`, or null when `object` has none (or it is JSON null).
const Json* Find(const Json& object, const char* key);

float ToFloat(const Json& value, const std::string& where);
// Numbers with a fraction are truncated; values outside int fail.
int ToInt(const Json& value, const std::string& where);
void RequireObject(const Json& value, const std::string& where);

float GetFloat(const Json& object, const char* key, float fallback, const std::string& where);
int GetInt(const Json& object, const char* key, int fallback, const std::string& where);
bool GetBool(const Json& object, const char* key, bool fallback, const std::string& where);
std::string GetString(const Json& object, const char* key, const std::string& fallback,
                      const std::string& where);
// A hex colour "RRGGBBAA" or "RRGGBB".
Color GetColor(const Json& object, const char* key, const Color& fallback,
               const std::string& where);
// An array of numbers; empty when missing.
std::vector<float> GetFloats(const Json& object, const char* key, const std::string& where);
// A section of the given kind, or null when missing.
const Json* GetArray(const Json& object, const char* key, const std::string& where);
const Json* GetObject(const Json& object, const char* key, const std::string& where);

} // namespace spine::jsonread
