#pragma once
#include <vector>

namespace spine
{

class AnimationState;
class Event;
class TrackEntry;

enum class EventType
{
    Start,     // the entry became current
    Interrupt, // another entry replaced it (it may still be mixed out)
    End,       // it will never be applied again
    Dispose,   // it is about to be freed: drop every pointer to it
    Complete,  // it reached its end (each loop, for a looping entry)
    Event      // a key event; `event` is set
};

// Receives an animation state's notifications. The state and its entries
// forget a listener when it is destroyed, so no call reaches a listener
// whose owner is gone; a listener outliving its state forgets the state too.
class AnimationStateListenerObject
{
public:
    AnimationStateListenerObject() = default;
    virtual ~AnimationStateListenerObject();
    AnimationStateListenerObject(const AnimationStateListenerObject&) = delete;
    AnimationStateListenerObject& operator=(const AnimationStateListenerObject&) = delete;

    // `event` is null except for EventType::Event.
    virtual void Callback(AnimationState* state, EventType type, TrackEntry* entry,
                          Event* event) = 0;

private:
    friend class AnimationState;
    std::vector<AnimationState*> mStates; // states holding this listener
};

} // namespace spine
