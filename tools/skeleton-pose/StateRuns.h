#pragma once
#include "JsonOut.h"

#include <optional>
#include <string>
#include <vector>

namespace spine
{
class Animation;
class SkeletonData;
} // namespace spine

namespace posetool
{

struct EventRecord
{
    std::string name;
    double time = 0.0;
    int intValue = 0;
    double floatValue = 0.0;
    std::string stringValue;
    double volume = 0.0;
    double balance = 0.0;
};

// One listener call: on which step and in which call it came, about which
// entry ("A" or "B").
struct LogEntry
{
    int step = 0;
    std::string phase;
    std::string type;
    std::string entry;
    std::string animation;
    double trackTime = 0.0;
    std::optional<EventRecord> event;
    bool stepSensitive = false;
};

struct StateRun
{
    std::string a;
    std::string b;
    double durationA = 0.0;
    double durationB = 0.0;
    float dt = 0.0f;
    int steps = 0;
    double entryBDelay = 0.0;
    bool orderStableUnderDtPerturbation = true;
    std::vector<LogEntry> log;
};

// Frames of 1/60 s covering A, B and half a second more.
int StepCount(double durationA, double durationB);

// Sets A, queues B behind it (mix 0, delay 0) and steps the state `steps`
// times by `dt`, logging every listener call.
StateRun RunPair(spine::SkeletonData& data, spine::Animation& a, spine::Animation& b, float dt,
                 int steps);

// The run at 1/60 s, with `stepSensitive` marking entries whose step moves
// when the run is repeated with dt * (1 +- 1e-5).
StateRun RecordStateRun(spine::SkeletonData& data, spine::Animation& a, spine::Animation& b);

Json StateRunJson(const StateRun& run);

} // namespace posetool
