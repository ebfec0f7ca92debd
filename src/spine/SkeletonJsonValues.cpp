/*
 * Reads typed values out of parsed JSON and turns bad ones into exceptions that say where they
 * stand. The getters look a key up through Find, use the fallback, an empty list or null if it is
 * missing, and otherwise check the type. Each failure goes through Fail, which throws, so code
 * after a failed check does not run. Callers pass the path of the object in `where`, and Child
 * extends it as they descend, as in "skins[0].attachments".
 */
#include "spine/SkeletonJsonValues.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace spine::jsonread
{

void Fail(const std::string& where, const std::string& what)
{
    throw ReadError(where.empty() ? what : where + ": " + what);
}

std::string Child(const std::string& where, const char* key)
{
    return where.empty() ? std::string(key) : where + "." + key;
}

std::string Child(const std::string& where, const std::string& key)
{
    return Child(where, key.c_str());
}

std::string Child(const std::string& where, std::size_t index)
{
    return where + "[" + std::to_string(index) + "]";
}

// A JSON null counts as missing, and so does any key of a non-object; callers that need an object
// must use RequireObject. The pointer refers into the document and is valid only while that is
// unchanged.
const Json* Find(const Json& object, const char* key)
{
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return nullptr;
    return &*found;
}

namespace
{

// False for non-numbers and numbers no float can hold.
bool TryFloat(const Json& value, float& out)
{
    if (!value.is_number())
        return false;
    const double number = value.get<double>();
    // Tested as a double before the cast, since converting a value outside the float range is
    // undefined. The negated form catches NaN too.
    if (!(std::fabs(number) <= static_cast<double>(FLT_MAX)))
        return false;
    out = static_cast<float>(number);
    return true;
}

} // namespace

float ToFloat(const Json& value, const std::string& where)
{
    float number = 0.0f;
    if (!TryFloat(value, number))
        Fail(where, value.is_number() ? "number out of range" : "expected a number");
    return number;
}

int ToInt(const Json& value, const std::string& where)
{
    if (!value.is_number())
        Fail(where, "expected a number");
    const double number = value.get<double>();
    // The open bounds allow fractions that truncate into range: -2147483648.5 becomes INT_MIN.
    // Fractions are cut off, not refused, so 2.7 gives 2.
    if (!(number > static_cast<double>(INT_MIN) - 1.0 &&
          number < static_cast<double>(INT_MAX) + 1.0))
        Fail(where, "number out of range");
    return static_cast<int>(number);
}

void RequireObject(const Json& value, const std::string& where)
{
    if (!value.is_object())
        Fail(where, "expected an object");
}

float GetFloat(const Json& object, const char* key, float fallback, const std::string& where)
{
    const Json* value = Find(object, key);
    return value != nullptr ? ToFloat(*value, Child(where, key)) : fallback;
}

int GetInt(const Json& object, const char* key, int fallback, const std::string& where)
{
    const Json* value = Find(object, key);
    return value != nullptr ? ToInt(*value, Child(where, key)) : fallback;
}

bool GetBool(const Json& object, const char* key, bool fallback, const std::string& where)
{
    const Json* value = Find(object, key);
    if (value == nullptr)
        return fallback;
    if (!value->is_boolean())
        Fail(Child(where, key), "expected true or false");
    return value->get<bool>();
}

std::string GetString(const Json& object, const char* key, const std::string& fallback,
                      const std::string& where)
{
    const Json* value = Find(object, key);
    if (value == nullptr)
        return fallback;
    if (!value->is_string())
        Fail(Child(where, key), "expected a string");
    return value->get<std::string>();
}

Color GetColor(const Json& object, const char* key, const Color& fallback, const std::string& where)
{
    const std::string hex = GetString(object, key, std::string(), where);
    Color color = fallback;
    // The key is looked up again so that a missing colour keeps the fallback and is not parsed.
    if (Find(object, key) != nullptr && !color.SetFromHex(hex))
        Fail(Child(where, key), "expected a colour RRGGBBAA or RRGGBB, got \"" + hex + "\"");
    return color;
}

std::vector<float> GetFloats(const Json& object, const char* key, const std::string& where)
{
    std::vector<float> numbers;
    const Json* array = GetArray(object, key, where);
    if (array == nullptr)
        return numbers;
    numbers.reserve(array->size());
    for (const Json& value : *array)
    {
        float number = 0.0f;
        // The path text is built only for a bad number, not for each good one. All earlier numbers
        // were pushed, so numbers.size() is the index of the bad one.
        if (!TryFloat(value, number))
            ToFloat(value, Child(Child(where, key), numbers.size())); // fails with the reason
        numbers.push_back(number);
    }
    return numbers;
}

const Json* GetArray(const Json& object, const char* key, const std::string& where)
{
    const Json* value = Find(object, key);
    if (value != nullptr && !value->is_array())
        Fail(Child(where, key), "expected an array");
    return value;
}

const Json* GetObject(const Json& object, const char* key, const std::string& where)
{
    const Json* value = Find(object, key);
    if (value != nullptr && !value->is_object())
        Fail(Child(where, key), "expected an object");
    return value;
}

} // namespace spine::jsonread
