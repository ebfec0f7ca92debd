/*
 * Hands a JSON value back by reference, uncopied, once its type is known to suit a loop over it.
 */
#include "core/JsonChecks.h"

using nlohmann::json;

const json& RequireArray(const json& value)
{
    if (!value.is_array())
        throw json::type_error::create(
            302, std::string("type must be array, but is ") + value.type_name(), &value);
    return value;
}

const json& RequireArrayOrNull(const json& value)
{
    return value.is_null() ? value : RequireArray(value);
}
