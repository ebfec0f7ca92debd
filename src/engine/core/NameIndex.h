#pragma once
// The names of the world's top two levels while object trees are read, so
// that SetUniqueName finds the smallest free number without collecting every
// name for every loaded object.
#include <memory>
#include <string>
#include <unordered_map>

class ZGameObject;

// Counts the names that SetUniqueName must not repeat: those of the live
// top-level objects and of their direct children. It exists only inside a
// Scope, is built from the world at the first name asked for, and is kept
// exact by the engine's structural operations (AddTopLevel, SetParent,
// DestroyObject, FlushDeletions) and by SetUniqueName. Whatever it cannot
// follow cheaply makes it forget everything; it is rebuilt at the next need.
//
// It does not see a direct write of mName: during a read, an object is named
// before it joins the top two levels, never while it is in them.
class NameIndex
{
public:
    // Opens an index for the reads below it; an inner scope uses the one
    // already open.
    class Scope
    {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::unique_ptr<NameIndex> mOwned; // null in an inner scope
    };

    // The open index; null outside every scope.
    static NameIndex* Current() { return sCurrent; }

    // True while the index is not built and a search of the world for one
    // name costs less than building it; every true counts as one search.
    bool PreferSearch()
    {
        if (mBuilt || mSearchesLeft == 0)
            return false;
        --mSearchesLeft;
        return true;
    }

    // Names `object` as SetUniqueName does (base "_" number, from `first`
    // up) and returns true; false when the world cannot be indexed this way,
    // and the caller has to search the world itself.
    bool Claim(ZGameObject& object, const std::string& base, long long first);

    // After SetParent moved `object` away from `oldParent` (null: from the
    // top level) to its mParent.
    void Moved(const ZGameObject& object, const ZGameObject* oldParent);
    // After AddTopLevel appended `object`, which was alive before when
    // `wasAlive`.
    void AddedTopLevel(const ZGameObject& object, bool wasAlive);
    // Forgets everything, for changes that it does not follow one by one.
    void Invalidate() { mBuilt = false; }

private:
    using Counts = std::unordered_map<std::string, int>;
    struct Member
    {
        Counts::value_type* name;  // the entry the object is counted under
        const ZGameObject* parent; // null at top level
    };

    NameIndex() = default;

    bool Build();
    bool Add(const ZGameObject& object, const ZGameObject* parent);
    // False when the object's name is not the one it is counted under.
    bool Remove(const ZGameObject& object);
    void Release(Counts::value_type& name);
    bool Taken(const std::string& name) const;
    // base "_" the smallest free number from `first` up; `counted` when the
    // object that gets it is counted.
    std::string LowestFreeName(const std::string& base, long long first, bool counted);

    inline static NameIndex* sCurrent = nullptr;

    bool mBuilt = false;
    // A read of a few objects into a large world, such as a spawned
    // archetype, searches rather than builds.
    int mSearchesLeft = 8;
    Counts mCounts; // entries stay (at zero) until the next build, so members may point at them
    std::unordered_map<const ZGameObject*, Member> mMembers;
    // Per base name: every number from 1 below this one is taken.
    std::unordered_map<std::string, long long> mLowestFree;
};
