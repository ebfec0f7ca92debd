#include "platform/WorkingDirectory.h"

#include <filesystem>
#include <system_error>

namespace platform
{
std::string CurrentDirectory()
{
    try
    {
        std::error_code error;
        std::filesystem::path path = std::filesystem::current_path(error);
        if (error)
            return {};
        return path.string();
    }
    catch (...)
    {
        // Only allocation can throw here; a diagnostic path must not.
        return {};
    }
}
} // namespace platform
