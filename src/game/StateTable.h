#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

struct Animator;

// One row of a StateTable: a state number and up to three operations bound to
// the owning script. An empty operation is skipped.
struct StateTableEntry
{
    std::int32_t mId = 0;               // the state's number, chosen by the owner
    Animator* mObject = nullptr;        // the script the operations are bound to
    std::function<void()> mEnter;       // when the row becomes current
    std::function<void(float)> mUpdate; // every table update while current; frame time, seconds
    std::function<void()> mExit;        // when the row stops being current
};

// A row whose operations are members of `object`; a null member pointer
// (nullptr will do) leaves that operation empty.
template <class T>
StateTableEntry MakeStateTableEntry(std::int32_t id, T* object,
                                    std::type_identity_t<void (T::*)()> enter,
                                    std::type_identity_t<void (T::*)(float)> update,
                                    std::type_identity_t<void (T::*)()> exit)
{
    StateTableEntry entry;
    entry.mId = id;
    entry.mObject = object;
    if (enter != nullptr)
        entry.mEnter = [object, enter] { (object->*enter)(); };
    if (update != nullptr)
        entry.mUpdate = [object, update](float dt) { (object->*update)(dt); };
    if (exit != nullptr)
        entry.mExit = [object, exit] { (object->*exit)(); };
    return entry;
}

// States as rows of a table. Unlike StateMachine, a change requested during
// the current row's update takes effect in the same Update, right after it;
// the new row's update first runs at the next Update.
// The owner adds every row before its first SetState: mCurrent and mNext
// point into mEntries and would dangle if it grew afterwards.
class StateTable
{
public:
    // Requests the first row numbered `id` and returns its index; when no
    // row has that number the request is left as it was and the number of
    // rows is returned.
    std::size_t SetState(std::int32_t id);
    // Runs the current row's update with `dt` (seconds), then performs a
    // pending change: exit of the old row, enter of the new. Does nothing
    // while mOwner is null.
    void Update(float dt);

    Animator* mOwner = nullptr;            // null: the table is inert
    StateTableEntry* mCurrent = nullptr;   // null until the first Update after a SetState
    StateTableEntry* mNext = nullptr;      // the row asked for by the last SetState
    std::vector<StateTableEntry> mEntries; // in order of addition
};
