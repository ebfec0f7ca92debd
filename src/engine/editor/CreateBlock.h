#pragma once
#include "editor/GenericBlock.h"

#include <cstdint>
#include <memory>

// The record of a created object (a new space, object, clone, paste or
// tile): undoing it destroys the object.
class CreateBlock : public GenericBlock
{
public:
    // Destroys the object through ZObjectManager::DestroyObject with the
    // destroy depth raised by one, so that no record is made and "HiJson" is
    // not written; then clears the editor's mCurrentSpace and mSelected.
    void Apply(IBase* target) override;
    // From the created object: its id.
    void Capture(IBase* source) override;
    // A DeleteBlock captured from the object, which brings it back.
    std::unique_ptr<GenericBlock> MakeInverse(IBase* target) override;
    // The object is alive.
    bool CanApply(IBase* target) const override;

    std::int32_t mObjectId = -1; // the created object's mId; -1: none captured
};
