#include "editor/DeleteBlock.h"

#include "core/AtomicFile.h"
#include "core/Space.h"
#include "core/ZObjectManager.h"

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
    mObject = object;
    mParent = object->mParent;
    mSpace = object->mSpace;
    mJson = nlohmann::json();
    object->ToJson(mJson);
    // Skipped silently when it cannot be written; the record stands anyway.
    WriteFileAtomically("HiJson", mJson.dump(4));
}

void DeleteBlock::Apply(IBase* /*target*/)
{
    ZGameObject* rebuilt = nullptr;
    if (mParent != nullptr)
    {
        rebuilt = new ZGameObject();
        rebuilt->SetParent(mParent);
        rebuilt->mSpace = mSpace;
    }
    else
    {
        auto* space = new Space();
        space->mSpace = space;
        gObjectManager.AddTopLevel(space, space->mName);
        rebuilt = space;
    }
    rebuilt->FromJson(mJson);
    mObject = rebuilt;
}

std::unique_ptr<GenericBlock> DeleteBlock::MakeInverse(IBase* /*target*/)
{
    return nullptr;
}
