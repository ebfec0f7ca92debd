#pragma once
// Play-testing from the editor: the first "|>" saves the level as a
// snapshot, "|>" and "||" switch between playing and editing, and "Stop"
// brings the snapshot back and deletes it.
//
//   editing, no test run   mPlaying clear  mPlayCount 0    no snapshot
//   playing                mPlaying set    mPlayCount > 0  snapshot kept
//   paused test ("||")     mPlaying clear  mPlayCount > 0  snapshot kept

class Editor;

// The snapshot's level file name in "Data/Levels".
inline constexpr const char* kPlayTestSnapshot = "TempLevel.json";

// The play button ("|>" / "||"), and F1 while playing. With no test run it
// first saves the snapshot and remembers the level's name; when that save
// fails, nothing else happens and false is returned. Then flips mPlaying
// (a start counts in mPlayCount), clears the selection and the current
// space and writes "Play is now:" and the new flag.
bool TogglePlayTest(Editor& editor);

// "Stop": keeps mCurrentFile in mPreviousFile; with a test run, loads the
// snapshot in edit mode, deletes its file, resets the count and gives the
// level back the name it had when the snapshot was saved (the game may have
// changed levels during the test).
void StopPlayTest(Editor& editor);
