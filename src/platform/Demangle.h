#pragma once
// Readable names of C++ types on this compiler.
#include <string>

namespace platform
{
// The source-level spelling of a type from its run-time (mangled) name, e.g.
// "Camera" for typeid(Camera).name(). Returns the input unchanged when the
// runtime cannot demangle it.
std::string DemangleTypeName(const char* mangled);
} // namespace platform
