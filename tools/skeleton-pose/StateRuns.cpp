/*
 * Plays animation A followed by B on one track at a fixed time step and logs the listener calls
 * that result. RecordStateRun picks the number of steps, runs the pair through RunPair at the
 * normal step and again at a slightly shorter and a slightly longer one, then compares the logs.
 * The comparison marks entries whose step depends on tiny time differences and tells whether the
 * order of calls held. StateRunJson writes the normal run with those marks; the other two runs are
 * dropped.
 */
#include "StateRuns.h"

#include "spine/Animation.h"
#include "spine/AnimationState.h"
#include "spine/AnimationStateData.h"
#include "spine/AnimationStateListener.h"
#include "spine/Event.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonData.h"
#include "spine/Skin.h"
#include "spine/TrackEntry.h"

#include <cmath>
#include <cstddef>
#include <iostream>
#include <map>
#include <tuple>

namespace posetool
{

namespace
{

constexpr double kFrame = 1.0 / 60.0;
// An hour of frames: enough for any sensible pair, and a bound on bad data.
constexpr int kMaxSteps = 60 * 60 * 60;

const char* EventTypeName(spine::EventType type)
{
    switch (type)
    {
    case spine::EventType::Start:
        return "start";
    case spine::EventType::Interrupt:
        return "interrupt";
    case spine::EventType::End:
        return "end";
    case spine::EventType::Dispose:
        return "dispose";
    case spine::EventType::Complete:
        return "complete";
    case spine::EventType::Event:
        return "event";
    }
    return "unknown";
}

EventRecord RecordEvent(const spine::Event& event)
{
    // The values are copied out, so the log does not depend on the event once the callback has
    // returned.
    EventRecord record;
    record.name = event.GetData().GetName();
    record.time = event.GetTime();
    record.intValue = event.intValue;
    record.floatValue = event.floatValue;
    record.stringValue = event.stringValue;
    record.volume = event.volume;
    record.balance = event.balance;
    return record;
}

// Collects the calls of one run. RunPair sets step and phase before it drives the state, and each
// callback stamps its record with them, so a log entry tells which operation caused it. Calls made
// while the animations are being queued carry step 0.
class LogListener : public spine::AnimationStateListenerObject
{
public:
    void Callback(spine::AnimationState* /*state*/, spine::EventType type, spine::TrackEntry* entry,
                  spine::Event* event) override
    {
        LogEntry record;
        record.step = step;
        record.phase = phase;
        record.type = EventTypeName(type);
        record.entry = Label(entry);
        if (entry != nullptr)
        {
            if (entry->GetAnimation() != nullptr)
                record.animation = entry->GetAnimation()->GetName();
            record.trackTime = entry->GetTrackTime();
        }
        if (event != nullptr)
            record.event = RecordEvent(*event);
        log.push_back(std::move(record));
    }

    int step = 0;
    const char* phase = "";
    const spine::TrackEntry* entryA = nullptr;
    const spine::TrackEntry* entryB = nullptr;
    std::vector<LogEntry> log;

private:
    // Calls made inside setAnimation or addAnimation come before the call
    // has returned its entry, so the phase names the entry then.
    std::string Label(const spine::TrackEntry* entry) const
    {
        // Known entries are matched by pointer. Until entryA is set, an unmatched entry must come
        // from the setAnimation phase and counts as A; after that, until entryB is set, it counts
        // as B. Once both are known, anything else is "?".
        if (entry != nullptr && entry == entryA)
            return "A";
        if (entry != nullptr && entry == entryB)
            return "B";
        if (entryA == nullptr)
            return "A";
        if (entryB == nullptr)
            return "B";
        return "?";
    }
};

// What must not change between runs: the sequence of (type, entry,
// animation, event name).
using OrderKey = std::tuple<std::string, std::string, std::string, std::string>;

OrderKey KeyOf(const LogEntry& entry)
{
    // Step, phase, track time and the event's values are left out of the key, so a call that only
    // moves to another frame still has the same key.
    return {entry.type, entry.entry, entry.animation, entry.event ? entry.event->name : ""};
}

std::vector<OrderKey> OrderOf(const std::vector<LogEntry>& log)
{
    std::vector<OrderKey> keys;
    keys.reserve(log.size());
    for (const LogEntry& entry : log)
        keys.push_back(KeyOf(entry));
    return keys;
}

// Steps of a log's entries, by key and by occurrence of that key.
std::map<std::pair<OrderKey, int>, int> StepsByOccurrence(const std::vector<LogEntry>& log)
{
    std::map<std::pair<OrderKey, int>, int> steps;
    std::map<OrderKey, int> seen;
    for (const LogEntry& entry : log)
    {
        const OrderKey key = KeyOf(entry);
        // The counter starts at 0 for each key, so repeated calls stay apart: if the same key is
        // logged at steps 30 and 60, occurrence 0 maps to 30 and occurrence 1 to 60.
        steps[{key, seen[key]++}] = entry.step;
    }
    return steps;
}

void MarkMovedSteps(std::vector<LogEntry>& log, const std::vector<LogEntry>& other)
{
    const auto otherSteps = StepsByOccurrence(other);
    std::map<OrderKey, int> seen;
    for (LogEntry& entry : log)
    {
        const OrderKey key = KeyOf(entry);
        const auto found = otherSteps.find({key, seen[key]++});
        // An entry is marked when its counterpart lies on another step or does not exist. Marks
        // are only ever set, never cleared, so calling this once per comparison log adds up the
        // results.
        if (found == otherSteps.end() || found->second != entry.step)
            entry.stepSensitive = true;
    }
}

Json EventJson(const EventRecord& event)
{
    return Json{{"name", event.name},
                {"time", Rounded(event.time)},
                {"int", event.intValue},
                {"float", Rounded(event.floatValue)},
                {"string", event.stringValue},
                {"volume", Rounded(event.volume)},
                {"balance", Rounded(event.balance)}};
}

Json LogEntryJson(const LogEntry& entry)
{
    Json json = Json::object();
    json["step"] = entry.step;
    json["phase"] = entry.phase;
    json["type"] = entry.type;
    json["entry"] = entry.entry;
    json["animation"] = entry.animation;
    json["trackTime"] = Rounded(entry.trackTime);
    // The "event" key is present only for calls that carried an event.
    if (entry.event)
        json["event"] = EventJson(*entry.event);
    json["stepSensitive"] = entry.stepSensitive;
    return json;
}

} // namespace

int StepCount(double durationA, double durationB)
{
    // Half a second is added so that the run goes on past the end of both animations. Durations of
    // 1.0 and 0.5 give 2.0 seconds, which is 120 steps.
    const double steps = std::round((durationA + durationB + 0.5) / kFrame);
    // NaN, infinite and negative results give no steps at all. The cap below applies to finite
    // values only, and it also keeps the cast to int in range.
    if (!std::isfinite(steps) || steps < 0.0)
        return 0;
    if (steps > kMaxSteps)
    {
        std::cerr << "skeleton-pose: durations too long, stopping the state run after " << kMaxSteps
                  << " steps\n";
        return kMaxSteps;
    }
    return static_cast<int>(steps);
}

StateRun RunPair(spine::SkeletonData& data, spine::Animation& a, spine::Animation& b, float dt,
                 int steps)
{
    StateRun run;
    run.a = a.GetName();
    run.b = b.GetName();
    run.durationA = a.GetDuration();
    run.durationB = b.GetDuration();
    run.dt = dt;
    run.steps = steps;

    spine::Skeleton skeleton(data);
    // The first skin that is not the default one is used, so that attachments found only in such a
    // skin can resolve. If there is none, the skeleton keeps no skin set.
    for (const auto& skin : data.GetSkins())
    {
        if (skin && skin.get() != data.GetDefaultSkin())
        {
            skeleton.SetSkin(skin.get());
            break;
        }
    }
    skeleton.SetToSetupPose();
    skeleton.UpdateWorldTransform();

    // Declared before the state so that it outlives it.
    LogListener listener;
    spine::AnimationStateData stateData(data);
    spine::AnimationState state(stateData);
    state.SetListener(&listener);

    listener.phase = "setAnimation";
    // The phase is set before each call because callbacks can arrive before it returns. The entry
    // is stored straight afterwards, so that later callbacks match it by pointer.
    listener.entryA = state.SetAnimation(0, &a, false);
    listener.phase = "addAnimation";
    const spine::TrackEntry* entryB = state.AddAnimation(0, &b, false, 0.0f);
    listener.entryB = entryB;
    // The delay is read back from the entry, as the state may hold another value than the 0 passed
    // in.
    run.entryBDelay = entryB ? entryB->GetDelay() : 0.0;
    // Steps count from 1, which keeps 0 for the calls made while queueing. Each step advances the
    // state, applies it and then updates the world transforms, and the phase separates calls made
    // by Update from those made by Apply.
    for (int step = 1; step <= steps; ++step)
    {
        listener.step = step;
        listener.phase = "update";
        state.Update(dt);
        listener.phase = "apply";
        state.Apply(skeleton);
        skeleton.UpdateWorldTransform();
    }
    // The listener is detached before its log is moved out, so calls made while the state is
    // destroyed do not reach it.
    state.SetListener(nullptr);
    run.log = std::move(listener.log);
    return run;
}

StateRun RecordStateRun(spine::SkeletonData& data, spine::Animation& a, spine::Animation& b)
{
    const int steps = StepCount(a.GetDuration(), b.GetDuration());
    const auto dt = static_cast<float>(kFrame);
    StateRun run = RunPair(data, a, b, dt, steps);
    // The step count stays the same and only dt changes, by one part in 100000. Something due at
    // exactly 0.5 seconds falls on step 30, but with the shorter dt 30 steps reach only 0.499995,
    // so it moves to step 31 and is marked.
    const StateRun slower = RunPair(data, a, b, dt * (1.0f - 1e-5f), steps);
    const StateRun faster = RunPair(data, a, b, dt * (1.0f + 1e-5f), steps);
    MarkMovedSteps(run.log, slower.log);
    MarkMovedSteps(run.log, faster.log);
    const auto order = OrderOf(run.log);
    // This compares only the sequence of keys. Entries can be step sensitive while the order is
    // still stable; it turns false when calls swap places, appear or go missing in either of the
    // two other runs.
    run.orderStableUnderDtPerturbation =
        OrderOf(slower.log) == order && OrderOf(faster.log) == order;
    return run;
}

Json StateRunJson(const StateRun& run)
{
    Json log = Json::array();
    for (const LogEntry& entry : run.log)
        log.push_back(LogEntryJson(entry));
    Json json = Json::object();
    json["A"] = run.a;
    json["B"] = run.b;
    json["durationA"] = run.durationA;
    json["durationB"] = run.durationB;
    // The step is written unrounded, so a reader can get back the exact float. Rounding would turn
    // about 0.0166666675 into 0.016667.
    json["dt"] = static_cast<double>(run.dt);
    json["steps"] = run.steps;
    // The total is steps times dt, not the sum of the durations: 120 steps give 2 after rounding.
    json["totalTime"] = Rounded(run.steps * static_cast<double>(run.dt));
    json["entryB_delay"] = Rounded(run.entryBDelay);
    json["orderStableUnderDtPerturbation"] = run.orderStableUnderDtPerturbation;
    json["log"] = std::move(log);
    return json;
}

} // namespace posetool
