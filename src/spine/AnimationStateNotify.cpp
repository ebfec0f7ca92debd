// Notifications are queued while the state changes and delivered once the
// public call that raised them is done, so listeners always see a state that
// is whole and may call it back.
#include "AnimationStateImpl.h"

#include <algorithm>

namespace spine
{

void AnimationState::Impl::Notify(EventType type, TrackEntry* entry, Event* event)
{
    pending.push_back({type, entry, event});
}

void AnimationState::Impl::NotifyEnd(TrackEntry* entry)
{
    Notify(EventType::End, entry);
    Notify(EventType::Dispose, entry);
    modesDirty = true;
}

void AnimationState::Impl::Drain()
{
    // A listener calling back into the state lands here again: what it
    // raises joins the queue behind the notifications being delivered.
    if (draining)
    {
        return;
    }
    draining = true;
    bool stateAlive = true;
    alive = &stateAlive;
    // Indexed, since listeners may append while we walk.
    for (std::size_t i = 0; i < pending.size(); ++i)
    {
        const Notification note = pending[i];
        // Read the listeners afresh for each call: an earlier call may have
        // destroyed one of them, which unhooks it from the state and entries.
        if (AnimationStateListenerObject* own = note.entry->mListener)
        {
            own->Callback(&self, note.type, note.entry, note.event);
            if (!stateAlive)
            {
                return;
            }
        }
        if (AnimationStateListenerObject* shared = self.mListener)
        {
            shared->Callback(&self, note.type, note.entry, note.event);
            if (!stateAlive)
            {
                return;
            }
        }
        if (note.type == EventType::Dispose)
        {
            Free(note.entry);
        }
    }
    pending.clear();
    alive = nullptr;
    draining = false;
}

void AnimationState::Impl::Free(TrackEntry* entry)
{
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [entry](const auto& owned) { return owned.get() == entry; });
    if (found != entries.end())
    {
        entries.erase(found);
    }
}

} // namespace spine
