#pragma once
// The engine's own run-time type identity: classes are known by their bare
// names, which are the keys of the Factory and the ".type" values of files.
#include "factory/TypeRecord.h"
#include "platform/Demangle.h"

#include <map>
#include <string>
#include <typeinfo>

using TypeRegistryMap = std::map<std::string, TypeRecord>;

// The one process-wide registry, ordered by name (byte order). Records are held
// by value; std::map nodes never move, so record addresses are stable.
TypeRegistryMap& TypeRegistry();

// The record returned for a null name; it lives outside the registry.
TypeRecord* DefaultTypeRecord();

// Finds or makes the record of `name` and lists it among the children of the
// record of `parentName` (made too when absent).
// Order matters: the parent link is set only when this call creates the
// record. A record first made as somebody's parent keeps no parent for good,
// and a second registration under another parent leaves the first parent in
// place (while still listing the name under both parents' children).
// A null name yields DefaultTypeRecord().
TypeRecord* RegisterType(const char* name, const char* parentName);

// Removes every "class " and then every "struct " from a run-time type name.
std::string StripTypeKeywords(std::string name);

// The bare class name of T as written in the source ("Camera", "ZGameObject").
// Engine classes live outside namespaces, so this equals the ".type" string.
template <class T> std::string GetTypeName()
{
    return StripTypeKeywords(platform::DemangleTypeName(typeid(T).name()));
}

// T's record, registered under the name of T::RegisteredParent. The first
// call registers (so registration order still decides the parent links);
// later calls return the same record without building names again, which
// keeps type lookups cheap inside per-pair and per-component loops.
template <class T> TypeRecord* GetTypeRecord()
{
    static TypeRecord* const record =
        RegisterType(GetTypeName<T>().c_str(), GetTypeName<typename T::RegisteredParent>().c_str());
    return record;
}

// Declares a class's place in the registry: its registered parent (usually its
// direct base) and the GetType that answers its record. Use in the public part
// of every concrete engine class.
#define ZENTRIK_TYPE(Class, Parent)                                                                \
    using RegisteredParent = Parent;                                                               \
    TypeRecord* GetType() const override                                                           \
    {                                                                                              \
        return GetTypeRecord<Class>();                                                             \
    }

// True when `record` is `target` or reaches it through parent links.
bool IsSameOrDerived(const TypeRecord* record, const TypeRecord* target);
