#pragma once
#include "core/IBase.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>

class ZGameObject;

// Base of components. A component is owned by the object it is attached to;
// between Initialize and Shutdown it is registered with the system driving it.
class IComp : public IBase
{
public:
    // Stores the active flag; no component overrides it.
    void SetActive(bool active) { mActive = active; }

    // Registers with the system that drives the component.
    virtual void Initialize() {}
    virtual void Update() {}
    // Unregisters from that system.
    virtual void Shutdown() {}
    // A copy of the component; most classes have none.
    virtual std::unique_ptr<IComp> Clone() const { return nullptr; }
    // Writes and reads the component's own keys. FromJson runs before the
    // owner is set and must not use it.
    virtual void ToJson(nlohmann::json& /*out*/) const {}
    virtual void FromJson(const nlohmann::json& /*in*/) {}
    // Draws the editor panel.
    virtual void Inspect() {}

    ZGameObject* mOwner = nullptr; // null until attached
    bool mActive = true;
};
