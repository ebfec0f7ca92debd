#pragma once
#include <string>

// The one manager of the world's top-level objects.
class ZObjectManager
{
public:
    // Replaces the world with the level "Data/Levels/" + fileName. Ends the
    // current frame's timing itself and sets gSkipFrameEnd.
    void LoadLevel(const std::string& fileName);

    // Destroys every object, then frees them at once.
    void DestroyAll();

    // Frees the objects destroyed during this frame.
    void FlushDeletions();

    bool mLoadFinished = false; // false while a level or archetype loads
};

extern ZObjectManager gObjectManager;

// Recomputes the world transforms of every object tree.
void UpdateAllTransforms();

// The "name" of "Data/Levels/Last.json"; empty when it cannot be read.
std::string ReadLastLevelName();
