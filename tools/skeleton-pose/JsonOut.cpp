/*
 * Turns Json values into readable text and rounds numbers on their way into a document. WriteJson
 * builds the whole text through AppendIndented, which breaks a container over lines only when it
 * is nested and too long, and hands the rest to AppendCompact. Rounding is a separate step:
 * Rounded and RoundedArray are applied while values are put into a document, and the writer prints
 * the doubles it finds in full.
 */
#include "JsonOut.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace posetool
{

namespace
{

constexpr std::size_t kLineLimit = 200;

void AppendNumber(std::string& out, double value)
{
    if (!std::isfinite(value))
    {
        out += "null";
        return;
    }
    // Shortest text that reads back as the same double.
    std::array<char, 32> buffer{};
    // The shortest form of a double takes at most 24 characters, so 32 always hold it. A whole
    // value gets no decimal point: 2.0 is written as 2.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

void AppendCompact(std::string& out, const Json& value)
{
    switch (value.type())
    {
    case Json::value_t::object:
    {
        out += '{';
        bool first = true;
        for (const auto& [key, item] : value.items())
        {
            if (!first)
                out += ", ";
            first = false;
            out += Json(key).dump();
            out += ": ";
            AppendCompact(out, item);
        }
        out += '}';
        break;
    }
    case Json::value_t::array:
    {
        out += '[';
        bool first = true;
        for (const Json& item : value)
        {
            if (!first)
                out += ", ";
            first = false;
            AppendCompact(out, item);
        }
        out += ']';
        break;
    }
    case Json::value_t::number_float:
        AppendNumber(out, value.get<double>());
        break;
    default:
        // Strings are escaped, integers and booleans written as they are.
        out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
        break;
    }
}

bool HasOnlyScalars(const Json& value)
{
    for (const Json& item : value)
    {
        if (item.is_structured())
            return false;
    }
    return true;
}

void AppendIndented(std::string& out, const Json& value, int depth)
{
    if (!value.is_structured() || value.empty())
    {
        AppendCompact(out, value);
        return;
    }
    std::string compact;
    AppendCompact(compact, value);
    // A container of scalars stays on one line whatever its length, so long number arrays are not
    // split. A nested one is measured with its indentation but without its key: at depth 3, 197
    // characters fit and 198 do not.
    if (HasOnlyScalars(value) || compact.size() + static_cast<std::size_t>(depth) <= kLineLimit)
    {
        out += compact;
        return;
    }
    const std::string inner(static_cast<std::size_t>(depth) + 1, ' ');
    const bool isObject = value.is_object();
    out += isObject ? "{\n" : "[\n";
    bool first = true;
    for (const auto& [key, item] : value.items())
    {
        if (!first)
            out += ",\n";
        first = false;
        out += inner;
        if (isObject)
        {
            out += Json(key).dump();
            out += ": ";
        }
        AppendIndented(out, item, depth + 1);
    }
    out += '\n';
    out.append(static_cast<std::size_t>(depth), ' ');
    out += isObject ? '}' : ']';
}

} // namespace

double Rounded(double value)
{
    // Past 1e15 there are no decimals left to round, and scaling could overflow.
    if (!std::isfinite(value) || std::fabs(value) >= 1e15)
        return value;
    const double rounded = std::round(value * 1e6) / 1e6;
    // Small negatives round to -0.0, as -0.0000001 does by way of -0.1. That compares equal to
    // 0.0, so the plain zero is returned for it.
    return rounded == 0.0 ? 0.0 : rounded;
}

Json RoundedArray(const float* values, std::size_t count)
{
    // Each float widens to double before rounding, so 0.1f, which is about 0.1000000015, is stored
    // as 0.1.
    Json array = Json::array();
    for (std::size_t i = 0; i < count; ++i)
        array.push_back(Rounded(values[i]));
    return array;
}

void WriteJson(std::ostream& out, const Json& value)
{
    std::string text;
    AppendIndented(text, value, 0);
    text += '\n';
    out << text;
}

} // namespace posetool
