#pragma once
// What the menu bar's file items do: archetypes made and saved, levels made,
// saved and opened, and the editor's closing. The bar draws, these act, so
// each one is tested without drawing.
#include <string>

class Editor;
class ZGameObject;

// A typed name that may become a file in a data folder: not empty, no "/" or
// "\", no control character (C0, DEL or a UTF-8 encoded C1).
bool IsPlainFileName(const std::string& name);

// The base of an object's name made from `fileName`: the name cut at its
// first ".json" ("Enemy.json" gives "Enemy"; "Copy" stays "Copy").
std::string ArchetypeBaseName(const std::string& fileName);

// Saves the level under `fileName` in "Data/Levels"; a failure is said in
// one line on the console and on standard error. True when it was written.
bool SaveLevelOrSay(const std::string& fileName);

// "Archetype" > "Create" > `fileName`: says so, remembers the name for
// "Create Last" and builds the archetype (CreateLastArchetype). Returns the
// new object or null.
ZGameObject* CreateArchetype(Editor& editor, const std::string& fileName);
// "Create Last": builds mLastArchetype in the current space, at the position
// of the space's camera when it has one, named from the file name; not
// recorded for undo. Null, with nothing done, when no archetype was chosen
// yet or the file cannot be read.
ZGameObject* CreateLastArchetype(Editor& editor);

// "Current Obj to Arch" > "Ok": saves the selected object as the archetype
// mNewArchetypeName + ".json" and makes it the one "Create Last" builds.
// Refused with one console line (nothing changed) when the name is not a
// plain file name; false as well with no selection or a failed save.
bool SaveSelectedAsArchetype(Editor& editor);

// "New Empty" > "Ok": empties the world (each space leaves an undo record)
// and saves it as the level mNewLevelName + ".json", which becomes the
// current file. Refused with one console line, nothing changed, when the
// name is not a plain file name, when that level file exists already (it
// would be replaced by an empty one) or when it names the play-test
// snapshot. False when refused or when the save failed.
bool NewEmptyLevel(Editor& editor);

// "Save": saves the level under mCurrentFile; false (said) when it failed.
bool SaveCurrentLevel(Editor& editor);

// "Open Level" > `fileName`: keeps the current name in mPreviousFile and
// loads the level.
void OpenLevel(Editor& editor, const std::string& fileName);

// "Close editor" up to the exit: saves the resource list and the level, then
// destroys every object, writes the last level's name and clears the undo
// history. False, with the world and the history untouched, when the level
// could not be saved: the process must not end then.
bool SaveForClosing(Editor& editor);
// "Close editor": SaveForClosing, then ends the process with exit code 1;
// returns only when the level could not be saved.
void CloseEditor(Editor& editor);
