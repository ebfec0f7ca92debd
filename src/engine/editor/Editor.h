#pragma once
#include "core/ISystem.h"

#include <sstream>
#include <string>

// The in-game level editor. Answers "ISystem" as its type: it has no record
// of its own.
class Editor : public ISystem
{
public:
    ZENTRIK_SYSTEM(Editor)

    // Per-frame entry from main: the editor's windows outside play mode, then
    // the GUI's render.
    void Draw();

    // Destroys every undo and redo record.
    void ClearHistory();
    // Destroys every redo record; every push onto the undo stack is followed
    // by it.
    void ClearRedo();

    bool mConsoleOpen = false;
    bool mPlaying = false;    // the game runs and the editor's windows are hidden
    std::string mCurrentFile; // current level's file name in "Data/Levels"
};

// Everything written to std::cout between start-up and shutdown; the editor's
// Console window shows it.
extern std::stringstream ConsoleBuffer;
