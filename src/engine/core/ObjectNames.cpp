#include "core/ObjectNames.h"

#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"

#include <unordered_set>

namespace
{
bool IsUtf8Continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Names that a loaded object must not repeat: the top-level objects and their
// direct children, other than the object itself.
std::unordered_set<std::string> NamesInTopTwoLevels(const ZGameObject* object)
{
    std::unordered_set<std::string> names;
    for (const ZGameObject* top : gObjectManager.mObjects)
    {
        if (!top->mAlive)
            continue;
        if (top != object)
            names.insert(top->mName);
        else
            continue; // a top-level object's own children are not looked at
        for (const ZGameObject* child : top->mChildren)
            if (child != object)
                names.insert(child->mName);
    }
    return names;
}
} // namespace

void SetUniqueName(ZGameObject* object, const std::string& name, int depth)
{
    if (object == nullptr)
        return;
    const std::string base = name.substr(0, name.find('_'));
    // The world does not change while we search, so one scan of the names
    // serves every retry.
    const std::unordered_set<std::string> taken = NamesInTopTwoLevels(object);
    for (long long number = static_cast<long long>(depth) + 1;; ++number)
    {
        std::string candidate = base + "_" + std::to_string(number);
        if (taken.count(candidate) == 0)
        {
            object->mName = std::move(candidate);
            return;
        }
    }
}

std::string NextTopLevelName(const std::string& name, int depth)
{
    std::string next = name;
    const std::size_t underscore = next.find('_');
    if (underscore != std::string::npos)
    {
        std::size_t end = underscore + 1;
        if (end < next.size())
        {
            ++end;
            while (end < next.size() && IsUtf8Continuation(next[end]))
                ++end;
        }
        next.erase(underscore, end - underscore);
    }
    return next + "_" + std::to_string(static_cast<long long>(depth) + 1);
}
