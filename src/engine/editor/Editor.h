#pragma once
#include "core/ISystem.h"
#include "editor/UndoEntry.h"

#include <deque>
#include <memory>
#include <sstream>
#include <string>

class ZGameObject;

// The in-game level editor. Answers "ISystem" as its type: it has no record
// of its own.
class Editor : public ISystem
{
public:
    ZENTRIK_SYSTEM(Editor)

    // Per-frame entry from main: the editor's windows outside play mode, then
    // the GUI's render.
    void Draw();

    // Pushes a record at the back of the undo stack and clears the redo
    // stack, as every new edit does.
    void PushUndo(IBase* target, std::unique_ptr<GenericBlock> record);
    // Destroys every undo record, newest first, then every redo record.
    void ClearHistory();
    // Destroys every redo record, newest first.
    void ClearRedo();

    bool mConsoleOpen = false;
    bool mPlaying = false;                // the game runs and the editor's windows are hidden
    std::string mCurrentFile;             // current level's file name in "Data/Levels"
    ZGameObject* mCurrentSpace = nullptr; // the space being edited
    std::deque<UndoEntry> mUndo;          // newest at the back
    std::deque<UndoEntry> mRedo;          // newest at the back
};

// Everything written to std::cout between start-up and shutdown; the editor's
// Console window shows it.
extern std::stringstream ConsoleBuffer;
