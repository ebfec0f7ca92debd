#pragma once
#include "core/IBase.h"

#include <iosfwd>
#include <string>
#include <vector>

class ZGameObject;

// The one manager of the world's top-level objects (gObjectManager): unique
// names, destruction with deferred deletion, and the level and archetype
// files. It owns the top-level objects; each object owns its subtree.
class ZObjectManager : public IBase
{
public:
    ZObjectManager() = default;
    ~ZObjectManager() override = default; // frees the lists only
    ZObjectManager(const ZObjectManager&) = delete;
    ZObjectManager& operator=(const ZObjectManager&) = delete;

    // Names `object` uniquely in the whole world and appends it to the top
    // level; returns it (null for null). `depth` is 0 from every caller.
    ZGameObject* AddTopLevel(ZGameObject* object, const std::string& name, int depth = 0);

    // Destroys `object` and its subtree now: components go at once, the
    // objects are marked dead and queued for FlushDeletions. An object
    // destroyed directly (not as part of a destroyed parent) leaves an undo
    // record, which also rewrites "HiJson" (Editor::RecordDestruction: none
    // for a mask space, none pushed while the game plays). The editor is told
    // of every object marked dead (Editor::ForgetObject). A dead object is
    // ignored.
    void DestroyObject(ZGameObject* object);
    // Destroys every top-level object, last first, then frees them all.
    void DestroyAll();
    // The editor's new empty level: the same as DestroyAll.
    void Clear();
    // Frees the objects destroyed since the last flush.
    void FlushDeletions();

    // The first live object named exactly `name`: each top-level object,
    // else its descendants, in list order.
    ZGameObject* FindByName(const char* name) const;

    // --- level and archetype files (Data/Levels, Data/Archtypes) ----------
    // Replaces the world with the level. A file that cannot be opened or read
    // leaves an empty world; a malformed one is reported in one line on the
    // console and on standard error.
    void LoadLevel(const std::string& fileName);
    // Builds the level from `in` into the (emptied) world; `fileName` names
    // it in messages. False when the text was malformed: nothing of it stays.
    bool ReadLevel(std::istream& in, const std::string& fileName);
    // Writes every live top-level object but mask spaces. False when the
    // file could not be written (the old one is then untouched).
    bool SaveLevel(const std::string& fileName) const;
    // Builds the archetype under `parent` (null: at top level) and returns
    // its root; null when the file cannot be opened or is malformed.
    ZGameObject* LoadArchetype(const std::string& fileName, ZGameObject* parent);
    ZGameObject* ReadArchetype(std::istream& in, const std::string& fileName, ZGameObject* parent);

    std::vector<ZGameObject*> mObjects;       // top-level objects, in insertion order
    bool mLoadFinished = false;               // false while a level or archetype loads
    int mDestroyDepth = 0;                    // nesting of DestroyObject; records only at 0
    std::vector<ZGameObject*> mPendingDelete; // destroyed, freed at the next flush

private:
    // Destroys the objects that a failed read made, without undo records.
    void DiscardTopLevelFrom(std::size_t firstIndex);
    void Discard(ZGameObject* object);
};

extern ZObjectManager gObjectManager;

// The "name" of "Data/Levels/Last.json"; empty when it cannot be read.
std::string ReadLastLevelName();
// Writes {"name": fileName} to "Data/Levels/Last.json".
bool WriteLastLevelName(const std::string& fileName);

// Writes an archetype of `object`: the object as "..Main" and the top-level
// objects whose parent it is as "..Sons".
bool SaveArchetype(const ZGameObject& object, const std::string& fileName);
