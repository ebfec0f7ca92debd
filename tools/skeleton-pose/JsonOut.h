#pragma once
#include <nlohmann/json.hpp>

#include <cstddef>
#include <ostream>

namespace posetool
{

using Json = nlohmann::ordered_json;

// Pose values are written to 6 decimals, and -0 as 0, so that two runs that
// agree to that precision write the same text. Non-finite values stay as they
// are (the writer turns them into null).
double Rounded(double value);
Json RoundedArray(const float* values, std::size_t count);

// Writes `value` with one level of indentation per nesting level; arrays and
// objects that fit on a line stay on one. Non-finite numbers become null.
void WriteJson(std::ostream& out, const Json& value);

} // namespace posetool
