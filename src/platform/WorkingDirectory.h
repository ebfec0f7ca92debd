#pragma once
// The process's current working directory.
#include <string>

namespace platform
{
// The absolute path of the working directory, spelled as the file system
// spells it (case-sensitive); an empty string when it cannot be read (for
// example when the directory was removed). Never throws.
std::string CurrentDirectory();
} // namespace platform
