#pragma once
#include "core/ISystem.h"
#include "factory/Creator.h"

#include <map>
#include <memory>
#include <string>

// Builds components from the type names stored in object files.
class Factory : public ISystem
{
public:
    ZENTRIK_TYPE(Factory, ISystem)
    ZENTRIK_SYSTEM(Factory)

    using CreatorMap = std::map<std::string, std::unique_ptr<ICreator>>;

    // Stores `creator` under `name` unless the name has one already: the first
    // registration wins and a later creator is discarded.
    void AddCreator(const char* name, std::unique_ptr<ICreator> creator);

    // A new component of the named type (exact, case-sensitive), or null when
    // no creator has that name. The caller owns the result.
    std::unique_ptr<IComp> CreateComponent(const char* name) const;

    // Every registered name in byte order (the editor lists them so).
    const CreatorMap& Creators() const { return mCreators; }

private:
    CreatorMap mCreators;
};

// Registers T's creator under the name of T's type record.
template <class T> void RegisterCreator(Factory& factory)
{
    factory.AddCreator(GetTypeRecord<T>()->name.c_str(), std::make_unique<TCreator<T>>());
}
