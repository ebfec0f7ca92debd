#include "core/InputManager.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "editor/CreateBlock.h"
#include "editor/Editor.h"
#include "editor/EditorFiles.h"
#include "editor/ImGuiGlue.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <iterator>
#include <memory>

namespace
{
// Only the left-hand keys count for the shortcuts.
constexpr int kLeftCtrl = SDL_SCANCODE_LCTRL;
constexpr int kLeftShift = SDL_SCANCODE_LSHIFT;
constexpr int kHistoryBurst = 10; // steps of one Shift + Z or Shift + Y

// The live top-level object after (`forward`) or before `current` in the
// object manager's list; null at the end of the list, or when `current` is
// not a top-level object. Objects destroyed this frame are passed over.
ZGameObject* NeighbourOf(const ZGameObject* current, bool forward)
{
    const std::vector<ZGameObject*>& objects = gObjectManager.mObjects;
    const auto at = std::find(objects.begin(), objects.end(), current);
    if (current == nullptr || at == objects.end())
        return nullptr;
    if (forward)
    {
        const auto next = std::find_if(std::next(at), objects.end(),
                                       [](const ZGameObject* o) { return o->mAlive; });
        return next != objects.end() ? *next : nullptr;
    }
    const auto before = std::make_reverse_iterator(at);
    const auto previous =
        std::find_if(before, objects.rend(), [](const ZGameObject* o) { return o->mAlive; });
    return previous != objects.rend() ? *previous : nullptr;
}

void SwitchSpace(Editor& editor, const InputManager& input)
{
    ZGameObject* to = nullptr;
    if (input.KeyReleased(SDL_SCANCODE_DOWN))
        to = NeighbourOf(editor.mCurrentSpace, true);
    else if (input.KeyReleased(SDL_SCANCODE_UP))
        to = NeighbourOf(editor.mCurrentSpace, false);
    if (to != nullptr)
        editor.mCurrentSpace = to;
}

// Saves the selected object as the clipboard's archetype. A failed save
// leaves the clipboard as it was, so a paste never builds a stale copy.
void Copy(Editor& editor)
{
    ZGameObject& object = *editor.mSelected;
    if (!SaveArchetype(object, editor.mClipboardName))
        return;
    editor.mClipboardValid = true;
    editor.mClipboardSpace = object.mSpace;
    editor.mClipboardParent = object.mParent;
    std::cout << "Copy" << std::endl;
}

// Builds the clipboard's archetype in its space at the selected object's
// world position, recorded for undo. Nothing when the copy's space is gone
// (nowhere to paste) or the archetype cannot be built.
void Paste(Editor& editor)
{
    if (editor.mClipboardSpace == nullptr || editor.mSelected->mTransform == nullptr)
        return;
    ZGameObject* pasted =
        gObjectManager.LoadArchetype(editor.mClipboardName, editor.mClipboardSpace);
    if (pasted == nullptr)
        return;
    pasted->mSpace = editor.mClipboardSpace;
    const Transform& at = editor.mSelected->mTransform->mWorld;
    // A direct child of its space: the local position is the world position.
    pasted->mTransform->mLocal.positionX = at.positionX;
    pasted->mTransform->mLocal.positionY = at.positionY;
    pasted->UpdateWorldTransform();
    auto record = std::make_unique<CreateBlock>();
    record->Capture(pasted);
    editor.PushUndo(pasted, std::move(record));
    std::cout << "Paste" << std::endl;
}

void CopyOrPaste(Editor& editor, const InputManager& input)
{
    if (editor.mSelected == nullptr)
        return;
    if (input.KeyReleased(SDL_SCANCODE_C))
        Copy(editor);
    else if (input.KeyReleased(SDL_SCANCODE_V) && editor.mClipboardValid)
        Paste(editor);
}

void StepHistory(Editor& editor, bool undo, bool burst)
{
    const int steps = burst ? kHistoryBurst : 1;
    for (int i = 0; i < steps; ++i)
        if (!(undo ? editor.UndoStep() : editor.RedoStep()))
            return;
}
} // namespace

void Editor::HandleShortcuts()
{
    const InputManager& input = *InputManager::GetInstance();
    // Keys typed into a GUI text field are text, not commands; saving is
    // still wanted then.
    const bool typing = TextFieldBeingEdited();
    if (!typing)
        SwitchSpace(*this, input);
    if (input.KeyDown(kLeftCtrl))
    {
        if (!typing)
            CopyOrPaste(*this, input);
        if (input.KeyReleased(SDL_SCANCODE_S))
            SaveLevelOrSay(mCurrentFile);
        if (!typing)
        {
            const bool burst = input.KeyDown(kLeftShift);
            if (input.KeyReleased(SDL_SCANCODE_Z))
                StepHistory(*this, true, burst);
            if (input.KeyReleased(SDL_SCANCODE_Y))
                StepHistory(*this, false, burst);
        }
    }
    if (!typing && input.KeyReleased(SDL_SCANCODE_DELETE) && mSelected != nullptr)
        DeleteSelectedObject();
}

void Editor::DeleteSelectedObject()
{
    ZGameObject* object = mSelected;
    if (object == nullptr)
        return;
    gObjectManager.DestroyObject(object);
    mSelected = nullptr;
    mCurrentSpace = nullptr;
}
