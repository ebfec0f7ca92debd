#include "editor/DeleteBlock.h"

#include "core/AtomicFile.h"
#include "core/Space.h"
#include "core/ZObjectManager.h"
#include "editor/CreateBlock.h"
#include "editor/LiveObjects.h"

#include <iostream>
#include <string>

namespace
{
// Pre-order, as ZGameObject::ToJson writes the tree: one entry per child.
void CollectIds(const ZGameObject& object, std::vector<std::int32_t>& ids)
{
    ids.push_back(object.mId);
    for (const ZGameObject* child : object.mChildren)
        CollectIds(*child, ids);
}

// Walks the recorded tree and the rebuilt one side by side: the i-th child
// entry of a node was built as the i-th child of its object (the reader
// builds the children in order, before any component could add one). Ids
// are consumed along the JSON, so a node that was not built skips its own.
void GiveIdsBack(ZGameObject* object, const nlohmann::json& node,
                 const std::vector<std::int32_t>& ids, std::size_t& next)
{
    if (next >= ids.size())
        return;
    const std::int32_t id = ids[next++];
    if (object != nullptr)
        object->mId = id;
    const auto children = node.find("children");
    if (children == node.end() || !children->is_array())
        return;
    for (std::size_t i = 0; i < children->size(); ++i)
    {
        ZGameObject* child =
            object != nullptr && i < object->mChildren.size() ? object->mChildren[i] : nullptr;
        GiveIdsBack(child, (*children)[i], ids, next);
    }
}
} // namespace

std::unique_ptr<DeleteBlock> DeleteBlock::Of(ZGameObject& object)
{
    auto block = std::make_unique<DeleteBlock>();
    block->Capture(&object);
    return block;
}

void DeleteBlock::Capture(IBase* source)
{
    auto* object = dynamic_cast<ZGameObject*>(source);
    if (object == nullptr)
        return;
    mHasParent = object->mParent != nullptr;
    mParentId = mHasParent ? object->mParent->mId : 0;
    mHasSpace = object->mSpace != nullptr;
    mSpaceId = mHasSpace ? object->mSpace->mId : 0;
    mIds.clear();
    CollectIds(*object, mIds);
    mJson = nlohmann::json();
    object->ToJson(mJson);
    // Skipped silently when it cannot be written; the record stands anyway.
    WriteFileAtomically("HiJson", mJson.dump(4));
}

bool DeleteBlock::CanApply(IBase* /*target*/) const
{
    if (mIds.empty() || !mJson.is_object())
        return false;
    const std::unordered_set<std::int32_t> live = LiveObjectIds();
    if (mHasParent && live.count(mParentId) == 0)
        return false;
    // A top-level object is rebuilt as its own space; only a child needs the
    // recorded space.
    if (mHasParent && mHasSpace && live.count(mSpaceId) == 0)
        return false;
    for (const std::int32_t id : mIds)
        if (live.count(id) != 0)
            return false;
    return true;
}

void DeleteBlock::Apply(IBase* /*target*/)
{
    ZGameObject* rebuilt = nullptr;
    if (mHasParent)
    {
        ZGameObject* parent = FindLiveObject(mParentId);
        if (parent == nullptr)
            return;
        rebuilt = new ZGameObject();
        rebuilt->SetParent(parent);
        rebuilt->mSpace = mHasSpace ? FindLiveObject(mSpaceId) : nullptr;
    }
    else
    {
        auto* space = new Space();
        space->mSpace = space;
        gObjectManager.AddTopLevel(space, space->mName);
        rebuilt = space;
    }
    try
    {
        rebuilt->FromJson(mJson);
    }
    catch (const nlohmann::json::exception& error)
    {
        // What could not be read back goes again, unrecorded; the record is
        // spent and its inverse will find nothing.
        const std::string name = mJson.value(".name", std::string());
        std::cout << "Undo could not rebuild " << name << ": " << error.what() << std::endl;
        std::cerr << "halvenor: undo could not rebuild " << name << ": " << error.what()
                  << std::endl;
        ++gObjectManager.mDestroyDepth;
        gObjectManager.DestroyObject(rebuilt);
        --gObjectManager.mDestroyDepth;
        return;
    }
    std::size_t next = 0;
    GiveIdsBack(rebuilt, mJson, mIds, next);
}

std::unique_ptr<GenericBlock> DeleteBlock::MakeInverse(IBase* /*target*/)
{
    if (mIds.empty())
        return nullptr;
    auto inverse = std::make_unique<CreateBlock>();
    inverse->mObjectId = ObjectId();
    return inverse;
}
