#pragma once
#include "core/IBase.h"

// Base of the engine's singleton systems. Each system is created on first use
// through its GetInstance and never destroyed.
class ISystem : public IBase
{
public:
    ZENTRIK_TYPE(ISystem, IBase)

    // Per-frame work of the systems the loop updates; empty by default.
    virtual void Update() {}
    // One-time set-up called by main where a system needs it; callers ignore
    // the result.
    virtual bool Initialize() { return true; }
};

// The instance pointer of a lazily created singleton: made on first call,
// never deleted. Systems expose it as InstancePtr() and *it as GetInstance().
template <class T> T** SystemInstancePtr()
{
    static T* instance = nullptr;
    if (instance == nullptr)
        instance = new T();
    return &instance;
}

// Declares GetInstance and InstancePtr for a system class.
#define ZENTRIK_SYSTEM(Class)                                                                      \
    static Class** InstancePtr()                                                                   \
    {                                                                                              \
        return SystemInstancePtr<Class>();                                                         \
    }                                                                                              \
    static Class* GetInstance()                                                                    \
    {                                                                                              \
        return *InstancePtr();                                                                     \
    }
