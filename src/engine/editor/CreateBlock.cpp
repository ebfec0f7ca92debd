/*
 * Undoes the creation of an object by destroying it, looked up by id because a deleted and rebuilt
 * object has a new address but its old id. MakeInverse must run before Apply, as it needs the
 * object alive to capture it.
 */
#include "editor/CreateBlock.h"

#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "editor/DeleteBlock.h"
#include "editor/Editor.h"
#include "editor/LiveObjects.h"

void CreateBlock::Capture(IBase* source)
{
    if (const auto* object = dynamic_cast<const ZGameObject*>(source))
        mObjectId = object->mId;
}

bool CreateBlock::CanApply(IBase* /*target*/) const
{
    return mObjectId >= 0 && FindLiveObject(mObjectId) != nullptr;
}

void CreateBlock::Apply(IBase* /*target*/)
{
    ZGameObject* object = FindLiveObject(mObjectId);
    if (object == nullptr)
        return;
    ++gObjectManager.mDestroyDepth;
    gObjectManager.DestroyObject(object);
    --gObjectManager.mDestroyDepth;
    Editor* editor = Editor::GetInstance();
    // Both are cleared even when they name another object; DrawFrame then takes the first live
    // top-level object as the space.
    editor->mCurrentSpace = nullptr;
    editor->mSelected = nullptr;
}

std::unique_ptr<GenericBlock> CreateBlock::MakeInverse(IBase* /*target*/)
{
    ZGameObject* object = FindLiveObject(mObjectId);
    if (object == nullptr)
        return nullptr;
    return DeleteBlock::Of(*object);
}
