// The editor's undo and redo steps, the records that object destruction and
// the remove buttons push, and the destroy hook that keeps the editor from
// holding destroyed objects (Parts 6.101, 6.106).
#include "core/IComp.h"
#include "core/MaskSpace.h"
#include "core/ZGameObject.h"
#include "editor/DeleteBlock.h"
#include "editor/DeleteComp.h"
#include "editor/Editor.h"

#include <algorithm>

namespace
{
// One step from `from` to `to`: entries whose objects are gone are dropped
// until one applies; that one's inverse, made before it applies, goes onto
// `to` with the same target. False when nothing applied.
bool Step(std::deque<UndoEntry>& from, std::deque<UndoEntry>& to)
{
    while (!from.empty())
    {
        UndoEntry entry = std::move(from.back());
        from.pop_back();
        IBase* target = entry.target.Resolve();
        if (entry.record == nullptr || !entry.record->CanApply(target))
            continue; // dropped unapplied
        std::unique_ptr<GenericBlock> inverse = entry.record->MakeInverse(target);
        entry.record->Apply(target);
        entry.record.reset();
        if (inverse != nullptr)
            to.push_back({std::move(entry.target), std::move(inverse)});
        return true;
    }
    return false;
}
} // namespace

bool Editor::UndoStep()
{
    return Step(mUndo, mRedo);
}

bool Editor::RedoStep()
{
    return Step(mRedo, mUndo);
}

void Editor::RecordDestruction(ZGameObject& object)
{
    // A mask space writes no JSON: a record of it could only fail to undo.
    if (dynamic_cast<const MaskSpace*>(&object) != nullptr)
        return;
    std::unique_ptr<DeleteBlock> record = DeleteBlock::Of(object); // rewrites "HiJson"
    // While the game plays nothing is recorded: every respawn reload would
    // add the whole level.
    if (mPlaying || record->mJson.is_null())
        return;
    PushUndo(nullptr, std::move(record));
}

void Editor::ForgetObject(ZGameObject* object)
{
    if (object == nullptr)
        return;
    for (ZGameObject** reference :
         {&mSelected, &mCurrentSpace, &mGroup, &mClipboardSpace, &mClipboardParent})
        if (*reference == object)
            *reference = nullptr;
    SelectedObjects.erase(std::remove(SelectedObjects.begin(), SelectedObjects.end(), object),
                          SelectedObjects.end());
    mCloneCounts.erase(object);
}

void PushRemoveComponentUndo(IComp* component)
{
    if (component == nullptr || component->mOwner == nullptr)
        return;
    Editor* editor = Editor::GetInstance();
    if (editor->mPlaying)
        return;
    auto record = std::make_unique<DeleteComp>();
    record->Capture(component);
    editor->PushUndo(component->mOwner, std::move(record));
}
