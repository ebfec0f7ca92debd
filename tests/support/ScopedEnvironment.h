#pragma once
// Environment variables changed for one test and put back as they were
// (set to their old value, or unset) when the test ends.
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

class ScopedEnvironment
{
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment()
    {
        for (const auto& [name, value] : mSaved)
        {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

    // Sets `name` to `value`, or unsets it when `value` is std::nullopt.
    void Set(const std::string& name, const std::optional<std::string>& value)
    {
        Remember(name);
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }

private:
    void Remember(const std::string& name)
    {
        if (mSaved.count(name) != 0)
            return;
        const char* old = std::getenv(name.c_str());
        mSaved[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
    }

    std::map<std::string, std::optional<std::string>> mSaved;
};
