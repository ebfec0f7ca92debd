#pragma once
#include "editor/GenericBlock.h"

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

class ZGameObject;

// The record of an object destroyed directly: its JSON, parent and space,
// enough to build it again, and the mIds of its subtree, which the rebuilt
// objects take back so that older records still find them. Capturing also
// writes the JSON to the file "HiJson" in the working directory.
class DeleteBlock : public GenericBlock
{
public:
    // A record captured from `object`, which is about to be destroyed.
    static std::unique_ptr<DeleteBlock> Of(ZGameObject& object);

    // Builds the object again: a plain object at the end of the recorded
    // parent's children with the recorded space, or, for a top-level object,
    // a new Space at the end of the top level that is its own space; then
    // reads the JSON and gives the captured ids back.
    void Apply(IBase* target) override;
    // From an object: its JSON, parent, space and the ids of its subtree.
    void Capture(IBase* source) override;
    // The CreateBlock of the object that Apply is about to build.
    std::unique_ptr<GenericBlock> MakeInverse(IBase* target) override;
    // An object was captured; its parent and space, when it had them, are
    // alive; none of its ids is in use (the object is not back already).
    bool CanApply(IBase* target) const override;

    // The id of the object Apply builds (the captured object's); -1 when
    // nothing was captured.
    std::int32_t ObjectId() const { return mIds.empty() ? -1 : mIds.front(); }

    nlohmann::json mJson;           // the object tree, as ZGameObject::ToJson wrote it
    bool mHasParent = false;        // false: a top-level object, rebuilt as a Space
    std::int32_t mParentId = 0;     // the parent's mId, with mHasParent
    bool mHasSpace = false;         // the object had a space (mSpace not null)
    std::int32_t mSpaceId = 0;      // the space's mId, with mHasSpace
    std::vector<std::int32_t> mIds; // the subtree's mIds in pre-order, the object first
};
