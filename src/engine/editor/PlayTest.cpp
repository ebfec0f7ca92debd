#include "editor/PlayTest.h"

#include "core/ZObjectManager.h"
#include "editor/Editor.h"
#include "editor/EditorFiles.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace
{
// The level's name when the snapshot was saved; meaningful while
// mPlayCount is above 0. "Stop" gives it back to the snapshot's world.
std::string gSnapshotLevelName;

const std::string kSnapshotPath = std::string("Data/Levels/") + kPlayTestSnapshot;
} // namespace

bool TogglePlayTest(Editor& editor)
{
    if (editor.mPlayCount == 0)
    {
        // A test without its snapshot could never be stopped safely.
        if (!SaveLevelOrSay(kPlayTestSnapshot))
            return false;
        gSnapshotLevelName = editor.mCurrentFile;
    }
    const bool wasPlaying = editor.mPlaying;
    editor.mPlaying = !wasPlaying;
    if (!wasPlaying)
        ++editor.mPlayCount;
    editor.mSelected = nullptr;
    editor.mCurrentSpace = nullptr;
    std::cout << "Play is now:" << editor.mPlaying << std::endl;
    return true;
}

void StopPlayTest(Editor& editor)
{
    editor.mPreviousFile = editor.mCurrentFile;
    if (editor.mPlayCount == 0)
        return;
    editor.mPlaying = false;
    gObjectManager.LoadLevel(kPlayTestSnapshot);
    std::remove(kSnapshotPath.c_str());
    editor.mPlayCount = 0;
    editor.mCurrentFile = gSnapshotLevelName;
    editor.mSelected = nullptr;
    editor.mCurrentSpace = nullptr;
}
