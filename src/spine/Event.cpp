/*
 * Copies the data's values into a new key and keeps a reference to the data, which must outlive
 * it.
 */
#include "spine/Event.h"

namespace spine
{

Event::Event(float time, const EventData& data)
    : intValue(data.intValue), floatValue(data.floatValue), stringValue(data.stringValue),
      volume(data.volume), balance(data.balance), mData(data), mTime(time)
{
}

} // namespace spine
