#pragma once
#include "editor/GenericBlock.h"

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>

// The record of a component about to be removed (PushRemoveComponentUndo):
// undoing it puts a component of the same type with the same saved values
// back on the owner.
class DeleteComp : public GenericBlock
{
public:
    // Creates a component from the type name ".type" (a non-string raises
    // the JSON library's type error), lets it read the JSON and adds it to the
    // owner. No creator: nothing. When the owner has a component of that type
    // already, that one stays and the new one is discarded.
    void Apply(IBase* target) override;
    // From the component: its JSON (its ToJson), ".type" set to its type
    // name, and its owner.
    void Capture(IBase* source) override;
    // The ComponentAdd of the component Apply is about to create; null when
    // the owner has a component of that type already (Apply then adds none).
    std::unique_ptr<GenericBlock> MakeInverse(IBase* target) override;
    // The owner is alive and the JSON was captured.
    bool CanApply(IBase* target) const override;

    std::int32_t mOwnerId = -1; // the owner's mId; -1: none captured
    nlohmann::json mJson;       // the component's keys and ".type"
};
