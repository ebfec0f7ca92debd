#pragma once
#include "JsonOut.h"

#include <string>
#include <vector>

namespace posetool
{

// Names of the export's constraints by kind (ik, transform, path, physics),
// read from the export's JSON text; our runtime does not read them.
Json ConstraintNames(const Json& exportJson);

// What the export uses that our runtime does not compute, so that poses
// cannot match where it is used: constraints, inherit modes other than
// normal, image sequences. One readable line each.
std::vector<std::string> UnsupportedFeatures(const Json& exportJson);

} // namespace posetool
