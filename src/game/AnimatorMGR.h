#pragma once
#include "core/ISystem.h"

#include <list>

struct Animator;

// Drives the game's scripts through two lists of non-owning pointers (the
// scripts belong to their objects): mTickedList, ticked once per unpaused game
// step, and mAlwaysList, updated on every play-mode pass, paused or not. New
// entries go to the back.
//
// A script may add or remove scripts while a list is walked (spawning an
// archetype, removing a component, destroying an object): an entry removed
// during the walk is blanked rather than unlinked, so the walk neither skips
// nor reaches it, and blanks are swept out once the walk ends; an entry
// appended during the walk is reached later in the same walk. Outside
// Initialize, entries change only through the operations below.
class AnimatorMGR : public ISystem
{
public:
    ZENTRIK_TYPE(AnimatorMGR, ISystem)
    ZENTRIK_SYSTEM(AnimatorMGR)

    AnimatorMGR() = default;
    // Frees the lists only: it never deletes a script.
    ~AnimatorMGR() override = default;
    AnimatorMGR(const AnimatorMGR&) = delete;
    AnimatorMGR& operator=(const AnimatorMGR&) = delete;

    // Tick of every entry of mTickedList, front to back; the scripts' active
    // flags are not consulted.
    void Update() override;
    // Makes sure the Factory exists and registers the script creators. Always
    // true.
    bool Initialize() override;
    // Update (not Tick) of every entry of mAlwaysList, front to back.
    void TickAlways();

    // Appends `script` to mTickedList unless it is there already; null is
    // ignored.
    void Register(Animator* script);
    // Removes every entry of `script` from mTickedList; null is ignored.
    void Unregister(Animator* script);
    // Appends `script` to mAlwaysList, with no presence test; null is ignored.
    void AddAlways(Animator* script);
    // Removes every entry of `script` from mAlwaysList; null is ignored.
    void RemoveAlways(Animator* script);
    // Removes every entry of `script` from both lists (a script being freed).
    void Forget(Animator* script);

    // Null entries exist only while a walk is running.
    std::list<Animator*> mTickedList;
    std::list<Animator*> mAlwaysList;

private:
    // Counts the walks in progress and sweeps the blanks when the last ends.
    class WalkScope
    {
    public:
        explicit WalkScope(AnimatorMGR& manager);
        ~WalkScope();
        WalkScope(const WalkScope&) = delete;
        WalkScope& operator=(const WalkScope&) = delete;

    private:
        AnimatorMGR& mManager;
    };

    void RemoveFrom(std::list<Animator*>& list, Animator* script);

    int mWalkDepth = 0; // walks in progress; removals blank entries while nonzero
};
