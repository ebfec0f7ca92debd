/*
 * Keeps class names as a tree inside one map: RegisterType links the records by address, and
 * IsSameOrDerived climbs those links.
 */
#include "factory/TypeRegistry.h"

TypeRegistryMap& TypeRegistry()
{
    // Function-local so that registrations from static constructors are safe.
    static TypeRegistryMap registry;
    return registry;
}

TypeRecord* DefaultTypeRecord()
{
    static TypeRecord defaultRecord;
    return &defaultRecord;
}

TypeRecord* RegisterType(const char* name, const char* parentName)
{
    if (name == nullptr)
        return DefaultTypeRecord();

    TypeRegistryMap& registry = TypeRegistry();
    const std::string parentKey = parentName != nullptr ? parentName : "NULL";
    // Registering B under A before A under Root leaves A without a parent, so B does not test as
    // derived from Root.
    TypeRecord& parent = registry[parentKey];
    parent.name = parentKey;

    auto [it, created] = registry.try_emplace(name);
    TypeRecord& record = it->second;
    if (created)
    {
        record.name = name;
        record.parent = &parent;
    }
    parent.children[name] = &record;
    return &record;
}

static void EraseAll(std::string& text, const std::string& word)
{
    // The search restarts at the front after each erase, so a word formed by the joined ends goes
    // too.
    for (auto pos = text.find(word); pos != std::string::npos; pos = text.find(word))
        text.erase(pos, word.size());
}

std::string StripTypeKeywords(std::string name)
{
    EraseAll(name, "class ");
    EraseAll(name, "struct ");
    return name;
}

bool IsSameOrDerived(const TypeRecord* record, const TypeRecord* target)
{
    // A null record gives false, even against a null target.
    for (; record != nullptr; record = record->parent)
        if (record == target)
            return true;
    return false;
}
