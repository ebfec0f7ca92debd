/*
 * Turns a mangled type name into its source spelling through the C++ ABI runtime.
 */
#include "platform/Demangle.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace platform
{
std::string DemangleTypeName(const char* mangled)
{
    int status = 0;
    // The name comes from malloc, so std::free must release it.
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    if (status != 0 || !readable)
        return mangled;
    return readable.get();
}
} // namespace platform
