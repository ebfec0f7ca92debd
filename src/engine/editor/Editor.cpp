#include "editor/Editor.h"

std::stringstream ConsoleBuffer;

namespace
{
void DestroyNewestFirst(std::deque<UndoEntry>& stack)
{
    while (!stack.empty())
        stack.pop_back();
}
} // namespace

void Editor::Draw()
{
    // The editor's windows and the GUI render arrive with the editor itself.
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
