#pragma once
#include "editor/GenericBlock.h"

#include <cstdint>
#include <memory>
#include <string>

// The record of a component added in the Game Object window: undoing it
// takes the component off its owner again.
class ComponentAdd : public GenericBlock
{
public:
    // Shuts down, takes off and frees every component of the owner whose type
    // is exactly the recorded one. The owner's TransformComp is never taken.
    void Apply(IBase* target) override;
    // From the added component: its owner and its type name.
    void Capture(IBase* source) override;
    // A DeleteComp captured from the owner's component of that type; null
    // when the owner has none.
    std::unique_ptr<GenericBlock> MakeInverse(IBase* target) override;
    // The owner is alive.
    bool CanApply(IBase* target) const override;

    std::int32_t mOwnerId = -1; // the owner's mId; -1: none captured
    std::string mType;          // the component's exact type name
};
