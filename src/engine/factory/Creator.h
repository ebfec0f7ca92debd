#pragma once
#include "core/IComp.h"

#include <memory>

// Makes one kind of component for the Factory.
class ICreator
{
public:
    virtual ~ICreator() = default;
    // A new default-constructed component: no owner, active, not initialised.
    virtual std::unique_ptr<IComp> Create() const = 0;
};

// The creator of component class T.
template <class T> class TCreator final : public ICreator
{
public:
    std::unique_ptr<IComp> Create() const override { return std::make_unique<T>(); }
};
