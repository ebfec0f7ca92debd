#pragma once
#include "editor/GenericBlock.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class IBase;

// What an undo entry acts on, named so that it can be found again after the
// object it meant was destroyed and built anew: an object by its mId, a
// component by its owner's mId and its type name. Pointers are not kept: a
// level load, another record or a delete may free the object at any time.
class UndoTarget
{
public:
    // No target (the entries that object destruction makes).
    UndoTarget() = default;
    UndoTarget(std::nullptr_t) {} // NOLINT(google-explicit-constructor): {null, record}
    // Names `target`: an object, or a component on an object. A component
    // without an owner, or anything else, names nothing.
    UndoTarget(const IBase* target); // NOLINT(google-explicit-constructor): {target, record}

    // The live object or component named, or null: for no target, and when
    // nothing live answers to the name any more.
    IBase* Resolve() const;

    bool IsNull() const { return !mNamed; }
    friend bool operator==(const UndoTarget& target, std::nullptr_t) { return target.IsNull(); }

    bool mNamed = false;        // false: no target
    std::int32_t mObjectId = 0; // the object, or the component's owner
    std::string mComponentType; // the component's exact type name; empty for an object
};

// One element of the undo or redo stack.
struct UndoEntry
{
    UndoTarget target;                    // what the record acts on; none for destructions
    std::unique_ptr<GenericBlock> record; // owned
};
