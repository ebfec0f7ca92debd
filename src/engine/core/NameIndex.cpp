#include "core/NameIndex.h"

#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"

#include <charconv>
#include <string_view>

namespace
{
// The number of "base_number" when the number is written as std::to_string
// writes a positive one; 0 for any other name.
long long NumberOf(std::string_view name, std::size_t underscore)
{
    const std::string_view digits = name.substr(underscore + 1);
    if (digits.empty() || digits.front() < '1' || digits.front() > '9')
        return 0;
    long long number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return error == std::errc() && end == digits.data() + digits.size() ? number : 0;
}

std::string NumberedName(const std::string& base, long long number)
{
    std::string name = base;
    name += '_';
    name += std::to_string(number);
    return name;
}
} // namespace

NameIndex::Scope::Scope()
{
    if (sCurrent != nullptr)
        return;
    mOwned.reset(new NameIndex());
    sCurrent = mOwned.get();
}

NameIndex::Scope::~Scope()
{
    if (mOwned != nullptr)
        sCurrent = nullptr;
}

bool NameIndex::Build()
{
    mCounts.clear();
    mMembers.clear();
    mLowestFree.clear();
    // An object counted twice (listed twice, or both at top level and as a
    // child) is left to the caller's own search.
    for (const ZGameObject* top : gObjectManager.mObjects)
    {
        if (!top->mAlive)
            continue;
        if (!Add(*top, nullptr))
            return false;
        for (const ZGameObject* child : top->mChildren)
            if (!Add(*child, top))
                return false;
    }
    mBuilt = true;
    return true;
}

bool NameIndex::Add(const ZGameObject& object, const ZGameObject* parent)
{
    const auto [member, added] = mMembers.try_emplace(&object, Member{nullptr, parent});
    if (!added)
        return false;
    Counts::value_type& name = *mCounts.try_emplace(object.mName, 0).first;
    ++name.second;
    member->second.name = &name;
    return true;
}

bool NameIndex::Remove(const ZGameObject& object)
{
    const auto member = mMembers.find(&object);
    if (member == mMembers.end())
        return true;
    if (member->second.name->first != object.mName)
        return false;
    Release(*member->second.name);
    mMembers.erase(member);
    return true;
}

void NameIndex::Release(Counts::value_type& name)
{
    if (--name.second > 0)
        return;
    const std::size_t underscore = name.first.find('_');
    if (underscore == std::string::npos)
        return;
    const long long number = NumberOf(name.first, underscore);
    if (number == 0)
        return;
    const auto lowest = mLowestFree.find(name.first.substr(0, underscore));
    if (lowest != mLowestFree.end() && number < lowest->second)
        lowest->second = number;
}

bool NameIndex::Taken(const std::string& name) const
{
    const auto entry = mCounts.find(name);
    return entry != mCounts.end() && entry->second > 0;
}

bool NameIndex::Claim(ZGameObject& object, const std::string& base, long long first)
{
    if (!mBuilt && !Build())
        return false;
    const auto found = mMembers.find(&object);
    Member* member = found != mMembers.end() ? &found->second : nullptr;
    // A top-level object's own children do not count for it, and a renamed
    // member is not what the index counts: both are rare enough to search.
    if (member != nullptr && ((member->parent == nullptr && !object.mChildren.empty()) ||
                              member->name->first != object.mName))
    {
        Invalidate();
        return false;
    }
    // The object itself does not count either.
    if (member != nullptr)
        Release(*member->name);
    object.mName = LowestFreeName(base, first, member != nullptr);
    if (member != nullptr)
    {
        member->name = &*mCounts.try_emplace(object.mName, 0).first;
        ++member->name->second;
    }
    return true;
}

std::string NameIndex::LowestFreeName(const std::string& base, long long first, bool counted)
{
    long long number = first;
    std::string name;
    // Numbers below 1 come only from a negative depth; no hint covers them.
    for (; number < 1; ++number)
    {
        name = NumberedName(base, number);
        if (!Taken(name))
            return name;
    }
    auto hint = mLowestFree.find(base);
    if (hint == mLowestFree.end())
    {
        // Most bases are never repeated: a free first name needs no hint.
        name = NumberedName(base, number);
        if (!Taken(name))
            return name;
        hint = mLowestFree.emplace(base, 1).first;
    }
    long long& lowest = hint->second;
    const bool fromLowest = number <= lowest;
    if (fromLowest)
        number = lowest;
    while (Taken(name = NumberedName(base, number)))
        ++number;
    // The number stays taken only when the object is counted.
    if (fromLowest)
        lowest = counted ? number + 1 : number;
    return name;
}

void NameIndex::Moved(const ZGameObject& object, const ZGameObject* oldParent)
{
    if (!mBuilt)
        return;
    // Leaving: the object's place in the index must be the one it left.
    if (const auto found = mMembers.find(&object); found != mMembers.end())
    {
        bool followed = found->second.parent == oldParent;
        // A top-level object takes its children down a level with it.
        if (followed && oldParent == nullptr)
            for (const ZGameObject* child : object.mChildren)
            {
                const auto below = mMembers.find(child);
                followed = followed && below != mMembers.end() && below->second.parent == &object &&
                           Remove(*child);
            }
        if (!followed || !Remove(object))
        {
            Invalidate();
            return;
        }
    }

    // Arriving: under a counted top-level object, or at the top level.
    if (const ZGameObject* parent = object.mParent; parent != nullptr)
    {
        const auto above = mMembers.find(parent);
        if (above != mMembers.end() && above->second.parent == nullptr && !Add(object, parent))
            Invalidate();
        return;
    }
    if (object.mAlive)
        AddedTopLevel(object, true);
}

void NameIndex::AddedTopLevel(const ZGameObject& object, bool wasAlive)
{
    if (!mBuilt)
        return;
    // A dead object may still be listed; an object counted already would be
    // counted twice.
    bool followed = wasAlive && Add(object, nullptr);
    for (const ZGameObject* child : object.mChildren)
        followed = followed && Add(*child, &object);
    if (!followed)
        Invalidate();
}
