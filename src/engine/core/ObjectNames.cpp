#include "core/ObjectNames.h"

#include "core/NameIndex.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"

#include <unordered_set>

namespace
{
bool IsUtf8Continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Calls `visit` with every name that a loaded object must not repeat: the
// top-level objects and their direct children, other than the object itself.
template <class Visit> void ForEachNameInTopTwoLevels(const ZGameObject* object, Visit visit)
{
    for (const ZGameObject* top : gObjectManager.mObjects)
    {
        // A top-level object's own children are not looked at.
        if (!top->mAlive || top == object)
            continue;
        visit(top->mName);
        for (const ZGameObject* child : top->mChildren)
            if (child != object)
                visit(child->mName);
    }
}

bool NameIsTaken(const ZGameObject* object, const std::string& name)
{
    bool taken = false;
    ForEachNameInTopTwoLevels(object, [&](const std::string& other) { taken |= other == name; });
    return taken;
}
} // namespace

void SetUniqueName(ZGameObject* object, const std::string& name, int depth)
{
    if (object == nullptr)
        return;
    const std::string base = name.substr(0, name.find('_'));
    const long long first = static_cast<long long>(depth) + 1;
    std::string candidate = base + "_" + std::to_string(first);
    // Most names are free at once, which one search of the world tells; a
    // read that names many objects asks its name index instead.
    NameIndex* names = NameIndex::Current();
    if ((names == nullptr || names->PreferSearch()) && !NameIsTaken(object, candidate))
    {
        object->mName = std::move(candidate);
        return;
    }
    if (names != nullptr && names->Claim(*object, base, first))
        return;
    // Without an index only a clash pays for collecting them all (the world
    // does not change while we search, so one collection serves every retry).
    std::unordered_set<std::string> taken;
    ForEachNameInTopTwoLevels(object, [&](const std::string& other) { taken.insert(other); });
    for (long long number = first;; ++number)
    {
        candidate = base + "_" + std::to_string(number);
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
