#include "editor/Editor.h"

#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "editor/Console.h"
#include "editor/ImGuiGlue.h"
#include "editor/MenuBar.h"

std::stringstream ConsoleBuffer;
std::vector<ZGameObject*> SelectedObjects;

namespace
{
void DestroyNewestFirst(std::deque<UndoEntry>& stack)
{
    while (!stack.empty())
        stack.pop_back();
}

// Objects destroyed this frame stay listed until the flush; the editor must
// not take one up.
ZGameObject* FirstLiveTopLevel()
{
    for (ZGameObject* object : gObjectManager.mObjects)
        if (object->mAlive)
            return object;
    return nullptr;
}
} // namespace

void Editor::Draw()
{
    if (!mPlaying)
        DrawFrame();
    // Also in play mode: it closes the GUI frame that was started this pass.
    RenderImGui();
}

void Editor::DrawFrame()
{
    if (mCurrentSpace == nullptr)
        mCurrentSpace = FirstLiveTopLevel();
    // The pickers and the group outline join here with the picking tools.
    DrawMainMenuBar(*this);
    if (mConsoleOpen)
        DrawConsoleWindow();
    // The object windows, the shortcuts and the camera tools follow here.
}

void Editor::PushUndo(IBase* target, std::unique_ptr<GenericBlock> record)
{
    mUndo.push_back({target, std::move(record)});
    ClearRedo();
}

void Editor::ClearHistory()
{
    DestroyNewestFirst(mUndo);
    ClearRedo();
}

void Editor::ClearRedo()
{
    DestroyNewestFirst(mRedo);
}
