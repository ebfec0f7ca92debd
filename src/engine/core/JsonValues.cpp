/*
 * Converts between JSON values and the engine's numbers and points without undefined casts.
 * ReadNumber and ReadInteger switch on the stored JSON type, and the point readers take each
 * coordinate through ReadNumber, so a coordinate may also be a boolean. Wrong types and missing
 * keys leave as exceptions of the JSON library, for the caller to catch.
 */
#include "core/JsonValues.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace
{
// A double beyond float's range becomes an infinity of its sign; a plain cast
// would be undefined behaviour, and files may hold any number.
float NarrowToFloat(double value)
{
    constexpr double kMax = std::numeric_limits<float>::max();
    if (value > kMax)
        return std::numeric_limits<float>::infinity();
    if (value < -kMax)
        return -std::numeric_limits<float>::infinity();
    // NaN fails both comparisons above and stays NaN.
    return static_cast<float>(value);
}
} // namespace

float ReadNumber(const nlohmann::json& value)
{
    switch (value.type())
    {
    case nlohmann::json::value_t::boolean:
        return value.get<bool>() ? 1.0f : 0.0f;
    case nlohmann::json::value_t::number_integer:
        // Any 64-bit integer lies within float's range, so this cast can only round: 16777217
        // becomes 16777216.
        return static_cast<float>(value.get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned:
        return static_cast<float>(value.get<std::uint64_t>());
    case nlohmann::json::value_t::number_float:
        return NarrowToFloat(value.get<double>());
    default:
        throw nlohmann::json::type_error::create(
            302, "type must be number, but is " + std::string(value.type_name()), &value);
    }
}

int ReadInteger(const nlohmann::json& value)
{
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    switch (value.type())
    {
    case nlohmann::json::value_t::number_integer:
        return static_cast<int>(std::clamp<std::int64_t>(value.get<std::int64_t>(), kMin, kMax));
    case nlohmann::json::value_t::number_unsigned:
        return static_cast<int>(
            std::min<std::uint64_t>(value.get<std::uint64_t>(), static_cast<std::uint64_t>(kMax)));
    case nlohmann::json::value_t::number_float:
    {
        const double number = value.get<double>();
        // NaN would pass through the clamp below, and casting it to int is undefined.
        if (std::isnan(number))
            return 0;
        // Both int limits are exact as doubles, so the clamped value fits: -2.7 gives -2 and 3e9
        // gives 2147483647.
        return static_cast<int>(
            std::clamp(std::trunc(number), static_cast<double>(kMin), static_cast<double>(kMax)));
    }
    default:
        return ReadNumber(value) != 0.0f ? 1 : 0; // a boolean, or the type error
    }
}

nlohmann::json Vec2ToJson(Vec2 v)
{
    return {{"x", static_cast<double>(v.x)}, {"y", static_cast<double>(v.y)}};
}

Vec2 Vec2FromJson(const nlohmann::json& value)
{
    // A missing key throws from at() instead of reading as 0.
    return {ReadNumber(value.at("x")), ReadNumber(value.at("y"))};
}

nlohmann::json Vec2TToJson(const Vec2T& v)
{
    return {{"x", static_cast<double>(v.x)},
            {"y", static_cast<double>(v.y)},
            {"t", static_cast<double>(v.t)}};
}

Vec2T Vec2TFromJson(const nlohmann::json& value)
{
    return {ReadNumber(value.at("x")), ReadNumber(value.at("y")), ReadNumber(value.at("t"))};
}
