#pragma once
// A component attached under its type name but never initialised: what a
// reader of its fields sees, with the fields set by the test.
#include "core/ZGameObject.h"

#include <memory>

template <class T> T* AttachUninitialised(ZGameObject* owner)
{
    auto component = std::make_unique<T>();
    T* raw = component.get();
    raw->mOwner = owner;
    owner->mComponents.push_back(std::move(component));
    return raw;
}
