#pragma once
#include <nlohmann/json.hpp>

// `value` itself when it is an array. Iterating any other JSON value walks its
// values or the value alone, so object files insist: anything else throws the
// JSON library's type error "type must be array, but is ...".
const nlohmann::json& RequireArray(const nlohmann::json& value);

// The same, also accepting null (an empty list in object files).
const nlohmann::json& RequireArrayOrNull(const nlohmann::json& value);
