#pragma once
#include <memory>

class IBase;

// An undo record: one edit that can be taken back. Records own what they
// captured (JSON, names), never the objects or components they refer to:
// they name objects by mId and find them among the live objects when used
// (editor/LiveObjects.h), so a record never touches a destroyed object.
class GenericBlock
{
public:
    GenericBlock() = default;
    GenericBlock(const GenericBlock&) = delete;
    GenericBlock& operator=(const GenericBlock&) = delete;
    virtual ~GenericBlock() = default;

    // Puts the recorded state into the world. Called only after CanApply
    // said yes for the same target.
    virtual void Apply(IBase* target) = 0;
    // Records state from an object or a component.
    virtual void Capture(IBase* source) = 0;
    // A record of the opposite edit, taken from the world as it is now; null
    // where there is nothing to take back. Called only after CanApply said
    // yes, and before Apply.
    virtual std::unique_ptr<GenericBlock> MakeInverse(IBase* target) = 0;
    // True when everything the record acts on still exists: `target` is the
    // entry's target as found among the live objects (null when it names
    // nothing or is gone). An undo or redo step drops an entry whose record
    // says no, without applying it.
    virtual bool CanApply(IBase* target) const = 0;
};
