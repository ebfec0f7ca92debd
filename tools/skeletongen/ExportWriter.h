#pragma once
// Turns an authored export into the JSON export (4.x form), the atlas and the
// page images, and writes them to <folder>/<name>/export/.
#include "Export.h"

#include <nlohmann/json.hpp>

#include <string>

nlohmann::ordered_json SkeletonJson(const Export& data);
// Tabs, with short objects and number lists on one line.
std::string FormatJson(const nlohmann::ordered_json& json);
// False (and `error` set) when a file could not be written.
bool WriteExport(const Export& data, const std::string& folder, std::string& error);
