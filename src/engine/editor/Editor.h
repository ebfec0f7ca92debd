#pragma once
#include "basictypes/Vec2.h"
#include "core/ISystem.h"
#include "editor/UndoEntry.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

class Camera;
class IComp;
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
    // The editor's windows and tools of one edit-mode frame.
    void DrawFrame();

    // --- picking (Picking.cpp) ----------------------------------------------
    // Point picking and tile painting; runs while no Ctrl key is held.
    void ClickSelect();
    // Rectangle selection into a group object; runs while a Ctrl key is held.
    void BoxSelect();

    // --- object windows (GameObjectWindow.cpp) ------------------------------
    // Opens the "Game Object" window and draws its contents; DrawFrame closes
    // it after the shortcuts and camera tools.
    void DrawGameObjectWindow();

    // --- shortcuts and view tools (Shortcuts.cpp, ViewTools.cpp) ------------
    void HandleShortcuts();
    // Destroys the selected object (recorded for undo) and clears mSelected
    // and mCurrentSpace.
    void DeleteSelectedObject();
    // The middle-button pan of `camera`'s object.
    void PanCamera(Camera& camera);

    // Pushes a record at the back of the undo stack and clears the redo
    // stack, as every new edit does.
    void PushUndo(IBase* target, std::unique_ptr<GenericBlock> record);
    // Destroys every undo record, newest first, then every redo record.
    void ClearHistory();
    // Destroys every redo record, newest first.
    void ClearRedo();

    // --- undo and redo (EditorUndo.cpp) ------------------------------------
    // The undo step: drops the newest entries whose objects are gone until
    // one applies; that one's inverse goes onto mRedo. False when none
    // applied (also for an empty stack). Never calls ClearRedo.
    bool UndoStep();
    // The redo step: the same from mRedo to mUndo.
    bool RedoStep();
    // ZObjectManager::DestroyObject's record of an object destroyed at depth
    // 0: a DeleteBlock (which rewrites "HiJson") pushed with no target. A
    // mask space leaves none; while mPlaying the capture is made but nothing
    // is pushed.
    void RecordDestruction(ZGameObject& object);
    // The destroy hook: ZObjectManager::DestroyObject calls it for every
    // object it marks dead. Clears mSelected, mCurrentSpace, mGroup,
    // mClipboardSpace and mClipboardParent where they name it and drops it
    // from SelectedObjects and mCloneCounts.
    void ForgetObject(ZGameObject* object);

    bool mConsoleOpen = false;
    bool mPlaying = false;         // the game runs and the editor's windows are hidden
    std::string mNewLevelName;     // last typed "New Level Name"
    std::string mCurrentFile;      // current level's file name in "Data/Levels"
    std::string mPreviousFile;     // level name kept by "Open Level" and "Stop"
    std::string mNewArchetypeName; // last typed "New Archetype name"
    std::string mLastArchetype;    // archetype file that "Create Last" loads
    std::map<ZGameObject*, std::int32_t> mCloneCounts; // clones made from each object
    std::int32_t mNameCounter = 0;           // running number for unique names of new objects
    bool mTileMode = false;                  // tile painting is on
    bool mClipboardValid = false;            // a copy exists
    std::string mClipboardName = "Copy";     // clipboard's archetype file in "Data/Archtypes"
    ZGameObject* mClipboardSpace = nullptr;  // a paste goes into this space
    ZGameObject* mClipboardParent = nullptr; // recorded, not used
    ZGameObject* mCurrentSpace = nullptr;    // the space being edited
    ZGameObject* mGroup = nullptr;           // temporary group of a rectangle selection
    bool mShowSelectedList = false;
    Vec2 mPanMouseStart;                     // window pixels where the middle-button pan began
    std::array<float, 4> mAmbientColor = {}; // edited by "Change Ambient Color" only
    ZGameObject* mSelected = nullptr;
    bool mDragSelecting = false; // a rectangle drag is under way
    std::deque<UndoEntry> mUndo; // newest at the back
    std::deque<UndoEntry> mRedo; // newest at the back
    std::int32_t mPlayCount = 0; // play runs since the last "Stop"; 0: no snapshot exists
};

// Everything written to std::cout between start-up and shutdown; the editor's
// Console window shows it.
extern std::stringstream ConsoleBuffer;

// What the last point or rectangle pick hit, in the order of the search.
extern std::vector<ZGameObject*> SelectedObjects;

// Every remove button's undo record (EditorUndo.cpp): captures a
// DeleteComp from `component` and pushes it with the component's owner onto
// mUndo, then clears mRedo. The caller then shuts the component down and takes
// it off its object. Nothing for a null or unattached component, nor while
// the game plays.
void PushRemoveComponentUndo(IComp* component);
