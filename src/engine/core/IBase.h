#pragma once
#include "factory/TypeRegistry.h"

#include <cstdint>
#include <string>

// Root of engine objects, systems, components and resources.
class IBase
{
public:
    using RegisteredParent = IBase; // unused: IBase sits under "NULL"

    IBase() = default;
    IBase(const IBase&) = default;
    IBase& operator=(const IBase&) = default;
    virtual ~IBase() = default;

    // The class's record in the registry; every concrete class overrides it
    // through ZENTRIK_TYPE. IBase's own answers "IBase" under "NULL".
    virtual TypeRecord* GetType() const { return RegisterType("IBase", "NULL"); }

    std::string mName;    // object's name; components keep their class's default
    std::int32_t mId = 0; // nonzero only in game objects
};
