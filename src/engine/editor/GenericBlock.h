#pragma once
#include <memory>

class IBase;

// An undo record: one edit that can be taken back. Records own what they
// captured (JSON, names), never the objects or components they refer to.
class GenericBlock
{
public:
    GenericBlock() = default;
    GenericBlock(const GenericBlock&) = delete;
    GenericBlock& operator=(const GenericBlock&) = delete;
    virtual ~GenericBlock() = default;

    // Puts the recorded state into the world.
    virtual void Apply(IBase* target) = 0;
    // Records state from an object or a component.
    virtual void Capture(IBase* source) = 0;
    // A record of the opposite edit, taken from the world as it is now; null
    // where no such record exists yet.
    virtual std::unique_ptr<GenericBlock> MakeInverse(IBase* target) = 0;
};
