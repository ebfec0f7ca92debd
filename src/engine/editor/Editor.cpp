#include "editor/Editor.h"

std::stringstream ConsoleBuffer;

void Editor::Draw()
{
    // The editor's windows and the GUI render arrive with the editor itself.
}

void Editor::ClearHistory()
{
    ClearRedo();
}

void Editor::ClearRedo() {}
