#pragma once
#include <string>

namespace spine
{

// A named key event's setup values.
class EventData
{
public:
    explicit EventData(std::string name) : mName(std::move(name)) {}
    const std::string& GetName() const { return mName; }

    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
    std::string audioPath;
    float volume = 1.0f;
    float balance = 0.0f;

private:
    std::string mName;
};

// One key of an event timeline; its values default to the data's.
class Event
{
public:
    Event(float time, const EventData& data);

    const EventData& GetData() const { return mData; }
    float GetTime() const { return mTime; }

    int intValue;
    float floatValue;
    std::string stringValue;
    float volume;
    float balance;

private:
    const EventData& mData;
    float mTime;
};

} // namespace spine
