/*
 * Drives an AnimationState by hand and checks queue delays, mixed poses and the order in which
 * listeners are told. A Rig owns a two-bone skeleton, its data, the mix table and the state; a
 * Recorder, set as listener, turns notifications into notes that tests compare as lists of short
 * strings. Update moves time and Apply then poses the skeleton; notes arrive from both, and also
 * straight from calls that set or clear a track. One table-driven test replays reference event
 * orders, while the others use small cases with round numbers. Listeners and states have separate
 * lifetimes, so the last tests destroy them in either order and from inside callbacks.
 */
#include "spine/AnimationState.h"
#include "spine/Animation.h"
#include "spine/AnimationStateData.h"
#include "spine/BoneData.h"
#include "spine/BoneTimeline.h"
#include "spine/Event.h"
#include "spine/EventTimeline.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonData.h"
#include "spine/TrackEntry.h"
#include "support/SpineReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

using spine::Animation;
using spine::AnimationState;
using spine::AnimationStateListenerObject;
using spine::EventType;
using spine::TrackEntry;

// One key of a rotate timeline. The angle is relative to the bone's setup rotation: a key of 90 on
// "root", whose setup is 10, reads back as 100.
struct Key
{
    float time;
    float degrees;
};

// A rotate timeline on one bone; linear between keys.
struct RotateKeys
{
    // Index into the bones that Rig makes: 0 is "root", 1 is "arm".
    int bone;
    std::vector<Key> keys;
};

// Skeleton data made by hand: "root" (setup rotation 10) with child "arm"
// (setup 0), and one event, "footstep".
class Rig
{
public:
    // The root goes in first because "arm" takes a raw pointer to it as parent. That pointer
    // survives the second push_back, since the vector moves the unique_ptr and not the BoneData it
    // owns.
    Rig()
    {
        data.bones.push_back(std::make_unique<spine::BoneData>(0, "root", nullptr));
        data.bones[0]->rotation = 10.0f;
        data.bones.push_back(std::make_unique<spine::BoneData>(1, "arm", data.bones[0].get()));
        data.events.push_back(std::make_unique<spine::EventData>("footstep"));
    }

    // Builds an animation from the key lists and hands it to the skeleton data, which owns it. The
    // returned raw pointer stays good while the Rig lives, even when later calls grow the vector.
    // An animation without event times or rotations has no timelines, just a duration, which is
    // enough for tests of timing alone.
    Animation* Add(const std::string& name, float duration,
                   const std::vector<float>& eventTimes = {},
                   const std::vector<RotateKeys>& rotations = {})
    {
        std::vector<std::unique_ptr<spine::Timeline>> timelines;
        for (const RotateKeys& rotate : rotations)
        {
            // The number of keys is fixed when the timeline is made, so it is passed here and the
            // loop below fills the frames by index.
            auto timeline = std::make_unique<spine::BoneTimeline>(
                spine::BoneTimelineKind::Rotate, rotate.bone, static_cast<int>(rotate.keys.size()));
            for (std::size_t i = 0; i < rotate.keys.size(); ++i)
            {
                // The last argument points at the frame's values; a rotate key has a single one,
                // so the address of one float will do.
                timeline->SetFrame(static_cast<int>(i), rotate.keys[i].time,
                                   &rotate.keys[i].degrees);
            }
            timelines.push_back(std::move(timeline));
        }
        if (!eventTimes.empty())
        {
            auto timeline =
                std::make_unique<spine::EventTimeline>(static_cast<int>(eventTimes.size()));
            for (std::size_t i = 0; i < eventTimes.size(); ++i)
            {
                // The events share the one EventData, "footstep", so a test tells them apart by
                // key time and not by name.
                timeline->SetFrame(static_cast<int>(i),
                                   std::make_unique<spine::Event>(eventTimes[i], *data.events[0]));
            }
            timelines.push_back(std::move(timeline));
        }
        data.animations.push_back(
            std::make_unique<Animation>(name, std::move(timelines), duration));
        return data.animations.back().get();
    }

    // Makes the skeleton on first use and then returns the same one. The pose left by one Apply is
    // therefore what the next Apply starts from, which is how the tests can see a value that
    // sticks or creeps.
    spine::Skeleton& Pose()
    {
        if (!skeleton)
        {
            skeleton = std::make_unique<spine::Skeleton>(data);
        }
        return *skeleton;
    }
    // Reads the rotation set directly on the bone, so no world transform has to be computed first.
    // An index outside the two bones throws from at().
    float Rotation(int bone)
    {
        return Pose().GetBones().at(static_cast<std::size_t>(bone))->rotation;
    }

    // One frame: time first, pose second. The first pose after SetAnimation is thus taken at time
    // delta and not at 0; a step of 0.125 on a fresh entry applies it at 0.125.
    void Step(float delta)
    {
        state.Update(delta);
        state.Apply(Pose());
    }
    void Steps(int count, float delta)
    {
        for (int i = 0; i < count; ++i)
        {
            Step(delta);
        }
    }

    // The order of these members matters. The state is built from mixes and mixes from data, and
    // destruction runs backwards: skeleton, state, mixes, then data.
    spine::SkeletonData data;
    spine::AnimationStateData mixes{data};
    AnimationState state{mixes};

private:
    std::unique_ptr<spine::Skeleton> skeleton;
};

// Gives the words that the expected lists in the tests are written in, so changing one here breaks
// those lists. The value after the switch covers an EventType that has no case.
const char* TypeName(EventType type)
{
    switch (type)
    {
    case EventType::Start:
        return "start";
    case EventType::Interrupt:
        return "interrupt";
    case EventType::End:
        return "end";
    case EventType::Dispose:
        return "dispose";
    case EventType::Complete:
        return "complete";
    case EventType::Event:
        return "event";
    }
    return "?";
}

// Names the call under way when a note arrives. The state knows nothing of it: the test sets
// Recorder::phase by hand before the call. Only the reference test does so; elsewhere it stays at
// Set.
enum class Phase
{
    Set,
    Add,
    Update,
    Apply
};

// A copy of what a notification showed at that moment. It keeps no pointer to the entry, because
// the entry is gone after its dispose while the notes are read at the end of the test.
struct Note
{
    EventType type;
    std::string animation;
    float trackTime;
    float eventTime; // -1 unless an event
    int step;
    Phase phase;
    char label; // order in which the recorder first saw the entry: 'A', 'B', ...
};

// Records every notification; `react` lets a test call back into the state.
class Recorder : public AnimationStateListenerObject
{
public:
    // Writes the note first and calls react last. Notifications raised by react therefore land
    // after the one that caused them, and react may even destroy the state, since neither state
    // nor entry is used once it returns.
    void Callback(AnimationState* state, EventType type, TrackEntry* entry,
                  spine::Event* event) override
    {
        // Reading the entry here also proves it is still alive.
        auto label = labels.find(entry);
        if (label == labels.end())
        {
            // Entries alive plus entries disposed gives the number seen so far. With A alive the
            // second entry gets 'A' + 1 + 0 = 'B'; once A is disposed, a third gets 'A' + 1 + 1 =
            // 'C', so no letter is handed out twice.
            label = labels.emplace(entry, static_cast<char>('A' + labels.size() + disposed)).first;
        }
        notes.push_back({type, entry->GetAnimation()->GetName(), entry->GetTrackTime(),
                         event ? event->GetTime() : -1.0f, step, phase, label->second});
        if (type == EventType::Dispose)
        {
            // The address is forgotten on dispose because a later entry may be allocated at the
            // same place and would otherwise inherit the old letter. The note above has already
            // copied the letter, so the iterator is no longer needed.
            labels.erase(label);
            ++disposed;
        }
        if (react)
        {
            react(state, type, entry);
        }
    }

    // "type animation" per note, and "@time" for key events.
    std::vector<std::string> Sequence() const
    {
        // Built anew from the notes on each call, so clearing the notes midway leaves just the
        // later part to compare.
        std::vector<std::string> out;
        for (const Note& note : notes)
        {
            std::string text = std::string(TypeName(note.type)) + " " + note.animation;
            if (note.type == EventType::Event)
            {
                char time[32];
                // %g keeps six significant digits, which hides float rounding: 0.1f prints as
                // "@0.1". The longest output fits well within the 32 bytes.
                std::snprintf(time, sizeof time, " @%g", static_cast<double>(note.eventTime));
                text += time;
            }
            out.push_back(text);
        }
        return out;
    }

    // Tests clear this to skip a part they do not check. The letters given to entries are kept
    // apart and survive that.
    std::vector<Note> notes;
    // Set by the reference test before each frame; 0 stands for the time before the first one.
    int step = 0;
    Phase phase = Phase::Set;
    // Optional. When set, it runs inside the notification, while the state is still delivering.
    std::function<void(AnimationState*, EventType, TrackEntry*)> react;

private:
    // Holds entries not yet disposed, keyed by address. Together with the count below it gives the
    // next letter.
    std::map<const TrackEntry*, char> labels;
    int disposed = 0;
};

// ---------------------------------------------------------------------------
// The event orders of the reference runs on the real exports: setAnimation(0,
// A, false), addAnimation(0, B, false, 0), then steps of update(1/60) and
// apply. The durations and event key times are those of the reference
// animations (spineboy walk, run, jump; powerup bounce), as float32.

struct RefAnimation
{
    const char* name;
    float duration;
    std::vector<float> events;
};

// One expected notification of a reference run, compared field by field with the Note at the same
// index.
struct RefNote
{
    int step;
    Phase phase;
    EventType type;
    // 'A' is the entry from SetAnimation and 'B' the queued one. Letters follow first sight, and B
    // is first seen at its start.
    char entry;
    float trackTime;
    bool stepSensitive; // may move by one step: a time lands on a frame boundary
    // Compared for key events alone; the other rows carry -1, as the recorder's notes do.
    float eventTime;
};

// One reference run: play a, queue b behind it, then step at 1/60 s and expect the log.
struct RefRun
{
    const char* name;
    RefAnimation a;
    RefAnimation b;
    // When set, both entries play the same Animation object. The names in the notes are then
    // equal, so the letters are what tells the two entries apart.
    bool sameAnimation;
    // Larger than the step at which b completes, so the extra frames also show that a finished,
    // non-looping b raises nothing more.
    int steps;
    std::vector<RefNote> log;
};

const RefAnimation kWalk{"walk", 1.0f, {0.0f, 0.5333f}};
const RefAnimation kRun{"run", 0.6667f, {0.2667f, 0.6f}};
const RefAnimation kJump{"jump", 1.3333f, {1.2f}};
const RefAnimation kBounce{"bounce", 1.4f, {}};

// The table is a local static, built on the first call. That call comes from a running test, after
// the constants above have been initialised and can be copied in.
const std::vector<RefRun>& ReferenceRuns()
{
    using P = Phase;
    using E = EventType;
    // How the numbers arise, in jump -> walk: step 80 reaches 1.333333, past the 1.3333 duration,
    // so a completes. The next update starts b with the overshoot, 1.35 - 1.3333 = 0.0167, and b's
    // key at 0.5333 fires 31 frames later at 0.533367. In walk -> run, step 76 brings b to
    // 0.266667, just short of the key at 0.2667, which therefore fires at step 77. Times that fall
    // right on a frame, such as 1.2 at step 72, are the ones marked as step sensitive.
    static const std::vector<RefRun> runs{
        {"spineboy walk -> run",
         kWalk,
         kRun,
         false,
         130,
         {
             {0, P::Set, E::Start, 'A', 0.000000f, false, -1.0f},
             {1, P::Apply, E::Event, 'A', 0.016667f, false, 0.0f},
             {32, P::Apply, E::Event, 'A', 0.533333f, false, 0.5333f},
             {60, P::Apply, E::Complete, 'A', 1.000000f, true, -1.0f},
             {61, P::Update, E::Interrupt, 'A', 1.016667f, true, -1.0f},
             {61, P::Update, E::Start, 'B', 0.016667f, true, -1.0f},
             {62, P::Update, E::End, 'A', 1.016667f, true, -1.0f},
             {62, P::Update, E::Dispose, 'A', 1.016667f, true, -1.0f},
             {77, P::Apply, E::Event, 'B', 0.283333f, false, 0.2667f},
             {97, P::Apply, E::Event, 'B', 0.616667f, true, 0.6f},
             {101, P::Apply, E::Complete, 'B', 0.683333f, false, -1.0f},
         }},
        {"spineboy jump -> walk",
         kJump,
         kWalk,
         false,
         170,
         {
             {0, P::Set, E::Start, 'A', 0.000000f, false, -1.0f},
             {73, P::Apply, E::Event, 'A', 1.216667f, true, 1.2f},
             {80, P::Apply, E::Complete, 'A', 1.333333f, false, -1.0f},
             {81, P::Update, E::Interrupt, 'A', 1.350000f, false, -1.0f},
             {81, P::Update, E::Start, 'B', 0.016700f, false, -1.0f},
             {81, P::Apply, E::Event, 'B', 0.016700f, false, 0.0f},
             {82, P::Update, E::End, 'A', 1.350000f, false, -1.0f},
             {82, P::Update, E::Dispose, 'A', 1.350000f, false, -1.0f},
             {112, P::Apply, E::Event, 'B', 0.533367f, false, 0.5333f},
             {140, P::Apply, E::Complete, 'B', 1.000033f, false, -1.0f},
         }},
        {"powerup bounce -> bounce",
         kBounce,
         kBounce,
         true,
         198,
         {
             {0, P::Set, E::Start, 'A', 0.000000f, false, -1.0f},
             {84, P::Apply, E::Complete, 'A', 1.400000f, true, -1.0f},
             {85, P::Update, E::Interrupt, 'A', 1.416667f, true, -1.0f},
             {85, P::Update, E::Start, 'B', 0.016667f, true, -1.0f},
             {86, P::Update, E::End, 'A', 1.416667f, true, -1.0f},
             {86, P::Update, E::Dispose, 'A', 1.416667f, true, -1.0f},
             {168, P::Apply, E::Complete, 'B', 1.400000f, true, -1.0f},
         }},
    };
    return runs;
}

// Replays the runs in the table, each with its own Rig and Recorder so that no entry, letter or
// time carries over from the run before.
TEST(AnimationStateTest, ReproducesTheReferenceEventOrders)
{
    const float dt = 1.0f / 60.0f;
    for (const RefRun& run : ReferenceRuns())
    {
        SCOPED_TRACE(run.name);
        Rig rig;
        Animation* a = rig.Add(run.a.name, run.a.duration, run.a.events,
                               {{0, {{0.0f, 0.0f}, {run.a.duration, 40.0f}}}});
        // For a run of the same animation b is simply a, and no second Animation is made.
        // Otherwise b keys the arm where a keys the root.
        Animation* b = run.sameAnimation ? a
                                         : rig.Add(run.b.name, run.b.duration, run.b.events,
                                                   {{1, {{0.0f, 0.0f}, {run.b.duration, -40.0f}}}});
        // Declared after the rig and so destroyed before it. A listener detaches itself when it
        // goes, so the state is not left with a dangling pointer.
        Recorder recorder;
        rig.state.SetListener(&recorder);

        recorder.phase = Phase::Set;
        ASSERT_NE(rig.state.SetAnimation(0, a, false), nullptr);
        // No row of the table has this phase: queueing behind a current entry is expected to be
        // silent, and a note raised here would fail the phase check.
        recorder.phase = Phase::Add;
        TrackEntry* entryB = rig.state.AddAnimation(0, b, false, 0.0f);
        ASSERT_NE(entryB, nullptr);
        // No mix is set, so a requested delay of 0 becomes the whole duration of a, for example
        // 1.0 for walk.
        EXPECT_FLOAT_EQ(entryB->GetDelay(), run.a.duration);
        for (int step = 1; step <= run.steps; ++step)
        {
            recorder.step = step;
            recorder.phase = Phase::Update;
            rig.state.Update(dt);
            recorder.phase = Phase::Apply;
            rig.state.Apply(rig.Pose());
            rig.Pose().UpdateWorldTransform();
        }

        // Must be an ASSERT: the loop below uses one index for both lists. The sequence is printed
        // because the count alone would not show which note is extra or lacking.
        ASSERT_EQ(recorder.notes.size(), run.log.size())
            << ::testing::PrintToString(recorder.Sequence());
        for (std::size_t i = 0; i < run.log.size(); ++i)
        {
            const RefNote& want = run.log[i];
            const Note& got = recorder.notes[i];
            SCOPED_TRACE("note " + std::to_string(i) + ": " + recorder.Sequence()[i]);
            EXPECT_EQ(got.type, want.type);
            EXPECT_EQ(got.label, want.entry);
            EXPECT_EQ(got.animation, want.entry == 'A' ? run.a.name : run.b.name);
            EXPECT_EQ(got.phase, want.phase);
            if (want.stepSensitive)
            {
                // One frame either way is allowed, because the summed float steps may fall just
                // short of the boundary or just past it.
                EXPECT_LE(std::abs(got.step - want.step), 1) << "step " << got.step;
            }
            else
            {
                EXPECT_EQ(got.step, want.step);
            }
            // A note that moved by a step sees the time one step on.
            const float shifted = want.trackTime + static_cast<float>(got.step - want.step) * dt;
            // If a note expected at step 60 with time 1.0 came at step 61, the time to expect is
            // 1.0 + 1/60 = 1.016667. With equal steps the shift is 0.
            EXPECT_NEAR(got.trackTime, shifted, 1e-4f);
            if (want.type == EventType::Event)
            {
                EXPECT_FLOAT_EQ(got.eventTime, want.eventTime);
            }
        }
    }
}

// ---------------------------------------------------------------------------

TEST(AnimationStateTest, MixDurationsByPairWithDefault)
{
    Rig rig;
    Animation* a = rig.Add("a", 1.0f);
    Animation* b = rig.Add("b", 1.0f);
    spine::AnimationStateData& mixes = rig.mixes;
    SpineReportCapture reports;

    // A mix can be set by names or by Animation pointers; the getter sees the same pair either
    // way.
    mixes.SetMix("a", "b", 0.3f);
    EXPECT_FLOAT_EQ(mixes.GetMix(a, b), 0.3f);
    EXPECT_FLOAT_EQ(mixes.GetMix(b, a), 0.0f) << "a mix is one direction only";
    // The default answers for pairs that have no mix of their own. b -> a turns from 0 to 0.1
    // here, and the pair's own value takes over two lines below.
    mixes.SetDefaultMix(0.1f);
    EXPECT_FLOAT_EQ(mixes.GetMix(b, a), 0.1f);
    mixes.SetMix(b, a, 0.7f);
    EXPECT_FLOAT_EQ(mixes.GetMix(b, a), 0.7f);
    EXPECT_TRUE(reports.lines.empty());

    // Three calls that cannot be honoured. They leave two report lines, so one of them adds none,
    // and the mix already stored for a -> b is untouched.
    mixes.SetMix("a", "nope", 0.5f);
    mixes.SetMix("nope", "b", 0.5f);
    mixes.SetMix(a, nullptr, 0.5f);
    EXPECT_EQ(reports.lines.size(), 2u) << ::testing::PrintToString(reports.lines);
    EXPECT_FLOAT_EQ(mixes.GetMix(a, b), 0.3f);

    // Drops the default along with the pairs, which is why both directions read 0 afterwards.
    mixes.Clear();
    EXPECT_FLOAT_EQ(mixes.GetDefaultMix(), 0.0f);
    EXPECT_FLOAT_EQ(mixes.GetMix(a, b), 0.0f);
    EXPECT_FLOAT_EQ(mixes.GetMix(b, a), 0.0f);

    // The state takes the pair's mix for the entry it creates.
    mixes.SetMix(a, b, 0.25f);
    rig.state.SetAnimation(0, a, false);
    EXPECT_FLOAT_EQ(rig.state.AddAnimation(0, b, false, 0.0f)->GetMixDuration(), 0.25f);
}

// Sets the playback range and track time directly on an entry, without an Update, and reads back
// the time within the animation.
TEST(AnimationStateTest, AnimationTimeAndCompletion)
{
    struct Case
    {
        bool loop;
        float start, end, trackTime;
        float animationTime;
        bool complete;
    };
    // Without looping the time is start + track time, held at the end: 0.5 + 0.25 = 0.75, while
    // 3.0 is held at 1.0. With looping the track time wraps over the length of the range: 1.25
    // over a length of 1 leaves 0.25, plus start 0.5 gives 0.75. Complete means that the track
    // time has reached end - start. The last two rows have an empty and a reversed range; both
    // give the start and count as complete.
    const Case cases[] = {
        {false, 0.0f, 1.0f, 0.25f, 0.25f, false}, {false, 0.0f, 1.0f, 3.0f, 1.0f, true},
        {false, 0.5f, 1.0f, 0.25f, 0.75f, false}, {false, 0.5f, 1.0f, 0.5f, 1.0f, true},
        {true, 0.0f, 1.0f, 2.25f, 0.25f, true},   {true, 0.5f, 1.5f, 1.25f, 0.75f, true},
        {true, 0.5f, 1.5f, 0.75f, 1.25f, false},  {true, 1.0f, 1.0f, 5.0f, 1.0f, true},
        {true, 1.0f, 0.5f, 3.0f, 1.0f, true},
    };
    Rig rig;
    Animation* a = rig.Add("a", 2.0f);
    for (const Case& c : cases)
    {
        // A fresh entry for each row, so the range and time of the row before cannot leak in.
        TrackEntry* entry = rig.state.SetAnimation(0, a, c.loop);
        entry->SetAnimationStart(c.start);
        entry->SetAnimationEnd(c.end);
        entry->SetTrackTime(c.trackTime);
        EXPECT_FLOAT_EQ(entry->GetAnimationTime(), c.animationTime)
            << "loop " << c.loop << " start " << c.start << " end " << c.end << " track "
            << c.trackTime;
        EXPECT_EQ(entry->IsComplete(), c.complete) << "track " << c.trackTime;
    }

    // The last time survives the next update, which moves the next-last in.
    TrackEntry* entry = rig.state.SetAnimation(0, a, false);
    entry->SetAnimationLast(0.4f);
    // A delta of 0 runs the update without moving the track time, so nothing but the carrying over
    // of the last time is tested.
    rig.state.Update(0.0f);
    EXPECT_FLOAT_EQ(entry->GetAnimationLast(), 0.4f);
}

// Covers the ways a delay is worked out and the moment at which a queued entry takes over. Each
// block has its own Rig, since the mixes and tracks of one would change the delays of the next.
TEST(AnimationStateTest, QueueDelayRules)
{
    {
        SCOPED_TRACE("delay 0: previous duration minus the mix");
        Rig rig;
        Animation* a = rig.Add("a", 1.0f);
        Animation* b = rig.Add("b", 1.0f);
        rig.mixes.SetMix(a, b, 0.2f);
        rig.state.SetAnimation(0, a, false);
        // A delay of 0 or less is added to the previous entry's duration less the mix between the
        // two: 1.0 - 0.2 = 0.8. The next line has a mix of 0 and asks for -0.3, hence 1.0 - 0.3 =
        // 0.7.
        EXPECT_NEAR(rig.state.AddAnimation(0, b, false, 0.0f)->GetDelay(), 0.8f, 1e-6f);
        EXPECT_NEAR(rig.state.AddAnimation(0, a, false, -0.3f)->GetDelay(), 0.7f, 1e-6f)
            << "counts from the queued b, mix b->a 0";
    }
    {
        SCOPED_TRACE("B starts at A's delay, keeps the overshoot, mix ends at A's end");
        // Sixteenths add up without rounding, so the test can say at which exact step the switch
        // happens.
        const float dt = 1.0f / 16.0f; // binary exact steps
        Rig rig;
        Animation* a = rig.Add("a", 1.0f);
        Animation* b = rig.Add("b", 1.0f);
        rig.mixes.SetMix(a, b, 0.25f);
        TrackEntry* entryA = rig.state.SetAnimation(0, a, false);
        TrackEntry* entryB = rig.state.AddAnimation(0, b, false, 0.0f);
        EXPECT_FLOAT_EQ(entryB->GetDelay(), 0.75f);
        // 12 / 16 = 0.75 reaches the delay exactly, yet a stays current: the switch is made by the
        // next update. Tests that count steps have to allow for this extra one.
        rig.Steps(12, dt);
        EXPECT_EQ(rig.state.GetCurrent(0), entryA);
        EXPECT_FLOAT_EQ(entryA->GetTrackTime(), 0.75f);
        rig.Step(dt);
        ASSERT_EQ(rig.state.GetCurrent(0), entryB);
        EXPECT_EQ(entryB->GetMixingFrom(), entryA);
        // Once b is current, a is reached through GetMixingFrom and no longer as the previous
        // entry of the queue.
        EXPECT_EQ(entryB->GetPrevious(), nullptr);
        EXPECT_FLOAT_EQ(entryB->GetTrackTime(), entryA->GetTrackTime() - 0.75f);
        EXPECT_FLOAT_EQ(entryB->GetTrackTime(), dt);
        // Attached after the switch, so the interrupt of a and the start of b are not among its
        // notes.
        Recorder recorder;
        rig.state.SetListener(&recorder);
        // These steps bring b to 4 / 16 = 0.25, the full mix, just as a reaches its end at 1.0. a
        // is still held at this point; the step after them lets it go, with end and dispose.
        rig.Steps(3, dt);
        EXPECT_FLOAT_EQ(entryA->GetTrackTime(), 1.0f);
        EXPECT_TRUE(recorder.notes.size() == 1 && recorder.notes[0].type == EventType::Complete)
            << ::testing::PrintToString(recorder.Sequence());
        rig.Step(dt);
        EXPECT_EQ(entryB->GetMixingFrom(), nullptr);
        EXPECT_EQ(recorder.Sequence(),
                  (std::vector<std::string>{"complete a", "end a", "dispose a"}));
    }
    {
        SCOPED_TRACE("delay > 0 counts from the previous entry's start");
        const float dt = 1.0f / 8.0f;
        Rig rig;
        Animation* a = rig.Add("a", 1.0f);
        Animation* b = rig.Add("b", 1.0f);
        Animation* c = rig.Add("c", 1.0f);
        rig.mixes.SetDefaultMix(0.25f);
        rig.state.SetAnimation(0, a, false);
        // b is due 0.5 after a's start, and c 0.25 after b's start, not after a's. With steps of
        // 1/8 that makes b current in step 5 and c in step 7.
        TrackEntry* entryB = rig.state.AddAnimation(0, b, false, 0.5f);
        TrackEntry* entryC = rig.state.AddAnimation(0, c, false, 0.25f);
        EXPECT_FLOAT_EQ(entryB->GetDelay(), 0.5f) << "a positive delay ignores the mix";
        EXPECT_EQ(entryC->GetPrevious(), entryB);
        rig.Steps(4, dt);
        EXPECT_NE(rig.state.GetCurrent(0), entryB);
        rig.Step(dt);
        ASSERT_EQ(rig.state.GetCurrent(0), entryB);
        EXPECT_FLOAT_EQ(entryB->GetTrackTime(), dt);
        rig.Steps(1, dt);
        EXPECT_EQ(rig.state.GetCurrent(0), entryB);
        rig.Step(dt);
        ASSERT_EQ(rig.state.GetCurrent(0), entryC) << "0.25 s after b started";
        EXPECT_FLOAT_EQ(entryC->GetTrackTime(), dt);
    }
    {
        SCOPED_TRACE("a looping previous entry: its next loop end");
        Rig rig;
        Animation* a = rig.Add("a", 1.0f);
        Animation* b = rig.Add("b", 1.0f);
        rig.state.SetAnimation(0, a, true);
        // a stands at 1.5, halfway through its second loop, so its next loop end is 2.0. Less the
        // mix of 0.25 that gives the delay of 1.75.
        rig.Steps(3, 0.5f);
        ASSERT_FLOAT_EQ(rig.state.GetCurrent(0)->GetTrackTime(), 1.5f);
        rig.mixes.SetMix(a, b, 0.25f);
        EXPECT_FLOAT_EQ(rig.state.AddAnimation(0, b, false, 0.0f)->GetDelay(), 1.75f);
        // Clearing first lets the second half start from a fresh entry, with no mix out of the old
        // one.
        rig.state.ClearTrack(0);
        rig.state.SetAnimation(0, a, true);
        rig.Steps(3, 0.5f);
        // With the mixes gone the delay is the next loop end plus the request alone: 2.0 - 0.5 =
        // 1.5.
        rig.mixes.Clear();
        EXPECT_FLOAT_EQ(rig.state.AddAnimation(0, b, false, -0.5f)->GetDelay(), 1.5f);
    }
    {
        SCOPED_TRACE("on an empty track the delay holds the new current entry back");
        Rig rig;
        Animation* a = rig.Add("a", 1.0f, {}, {{0, {{0.0f, 90.0f}}}});
        Recorder recorder;
        rig.state.SetListener(&recorder);
        // With nothing to wait behind, the entry becomes current at once and its start is told
        // right away, although the delay has yet to run out.
        TrackEntry* entry = rig.state.AddAnimation(0, a, false, 0.5f);
        EXPECT_EQ(rig.state.GetCurrent(0), entry);
        EXPECT_EQ(recorder.Sequence(), (std::vector<std::string>{"start a"}));
        rig.state.Update(0.25f);
        EXPECT_FALSE(rig.state.Apply(rig.Pose())) << "not applied while delayed";
        EXPECT_FLOAT_EQ(rig.Rotation(0), 10.0f);
        EXPECT_FLOAT_EQ(entry->GetTrackTime(), 0.0f);
        // 0.25 of the delay was left, so 0.375 - 0.25 = 0.125 goes into the track time. The key
        // then shows as 10 + 90 = 100.
        rig.state.Update(0.375f);
        EXPECT_TRUE(rig.state.Apply(rig.Pose()));
        EXPECT_FLOAT_EQ(entry->GetTrackTime(), 0.125f);
        EXPECT_FLOAT_EQ(rig.Rotation(0), 100.0f);
    }
}

TEST(AnimationStateTest, NotificationOrderThroughAMix)
{
    const float dt = 1.0f / 16.0f;
    Rig rig;
    Animation* a = rig.Add("a", 1.0f, {0.5f});
    Animation* b = rig.Add("b", 1.0f);
    rig.mixes.SetMix(a, b, 0.25f);
    Recorder recorder;
    rig.state.SetListener(&recorder);
    rig.state.SetAnimation(0, a, false);
    rig.state.AddAnimation(0, b, false, 0.0f);
    // Two seconds in exact sixteenths. a fires its key at step 8 and reaches b's delay of 0.75 at
    // step 12, so b starts in step 13; a completes at step 16 and leaves in step 17; b completes
    // at step 28.
    rig.Steps(32, dt);
    // a completes while it is being mixed out; it ends once the mix is done.
    EXPECT_EQ(recorder.Sequence(),
              (std::vector<std::string>{"start a", "event a @0.5", "interrupt a", "start b",
                                        "complete a", "end a", "dispose a", "complete b"}));
}

// Plays a loop with keys on both sides of the wrap and checks where the completion falls among the
// key events.
TEST(AnimationStateTest, LoopCompletionSitsBetweenTheEventsAroundTheWrap)
{
    Rig rig;
    Animation* a = rig.Add("a", 1.0f, {0.0f, 0.1f, 0.9f});
    Animation* b = rig.Add("b", 1.0f);
    Recorder recorder;
    rig.state.SetListener(&recorder);
    rig.state.SetAnimation(0, a, true);
    // Drops the start of a, which SetAnimation has already delivered.
    recorder.notes.clear();

    rig.Step(0.375f);
    EXPECT_EQ(recorder.Sequence(), (std::vector<std::string>{"event a @0", "event a @0.1"}))
        << "a key at 0 fires on the first apply";
    // Goes from 0.375 to 0.75, where there are no keys, so the count stays at 2.
    rig.Step(0.375f);
    EXPECT_EQ(recorder.notes.size(), 2u);

    // What a listener raises while notifications are delivered comes after
    // those already queued.
    recorder.react = [b](AnimationState* state, EventType type, TrackEntry*)
    {
        if (type == EventType::Complete)
        {
            state->SetAnimation(0, b, false);
        }
    };
    // Goes from 0.75 to 1.125, which wraps to 0.125. The key at 0.9 belongs to the old loop, then
    // comes the completion, then the keys at 0 and 0.1 of the new loop. The switch to b was asked
    // for during the completion, yet its notes come last.
    rig.Step(0.375f);
    EXPECT_EQ(recorder.Sequence(),
              (std::vector<std::string>{"event a @0", "event a @0.1", "event a @0.9", "complete a",
                                        "event a @0", "event a @0.1", "interrupt a", "start b"}));
}

// Shows that what SetAnimation does with the current entry depends on whether that entry has been
// applied.
TEST(AnimationStateTest, SetAnimationDropsTheQueueAndUnappliedEntries)
{
    Rig rig;
    Animation* a = rig.Add("a", 1.0f);
    Animation* b = rig.Add("b", 1.0f);
    Animation* c = rig.Add("c", 1.0f);
    Animation* d = rig.Add("d", 1.0f);
    Recorder recorder;
    rig.state.SetListener(&recorder);

    // Never applied: replaced outright, nothing to mix from.
    rig.state.SetAnimation(0, a, false);
    TrackEntry* entryB = rig.state.SetAnimation(0, b, false);
    EXPECT_EQ(entryB->GetMixingFrom(), nullptr);
    EXPECT_EQ(recorder.Sequence(), (std::vector<std::string>{"start a", "interrupt a", "end a",
                                                             "dispose a", "start b"}));
    recorder.notes.clear();

    // Applied: the new entry mixes from it; the queue behind it goes.
    rig.Step(0.1f);
    // Neither c nor this a becomes current, so the recorder hears a dispose for each, in queue
    // order, but no start or end.
    rig.state.AddAnimation(0, c, false, 0.0f);
    rig.state.AddAnimation(0, a, false, 0.0f);
    TrackEntry* entryD = rig.state.SetAnimation(0, d, false);
    EXPECT_EQ(entryD->GetMixingFrom(), entryB);
    EXPECT_EQ(entryB->GetNext(), nullptr);
    EXPECT_EQ(recorder.Sequence(),
              (std::vector<std::string>{"dispose c", "dispose a", "interrupt b", "start d"}));
}

// Checks rotations during mixes, with constant one-key timelines so that the mix is the only thing
// changing the pose.
TEST(AnimationStateTest, MixingPoses)
{
    const float dt = 1.0f / 8.0f;
    {
        SCOPED_TRACE("a mix of 0 still applies the old entry once, putting back its keys");
        Rig rig;
        Animation* a = rig.Add("a", 1.0f, {}, {{0, {{0.0f, 90.0f}}}});
        Animation* b = rig.Add("b", 1.0f, {}, {{1, {{0.0f, 30.0f}}}});
        TrackEntry* entryA = rig.state.SetAnimation(0, a, true);
        rig.Step(dt);
        EXPECT_FLOAT_EQ(rig.Rotation(0), 100.0f) << "keys add to the setup rotation";
        TrackEntry* entryB = rig.state.SetAnimation(0, b, true);
        // b does not key the root, and the skeleton keeps its pose between frames, so without one
        // last application of a the root would stay at 100. a is held for this frame and dropped
        // in the next.
        rig.Step(dt);
        EXPECT_EQ(entryB->GetMixingFrom(), entryA);
        EXPECT_FLOAT_EQ(rig.Rotation(0), 10.0f);
        EXPECT_FLOAT_EQ(rig.Rotation(1), 30.0f);
        rig.Step(dt);
        EXPECT_EQ(entryB->GetMixingFrom(), nullptr);
        EXPECT_FLOAT_EQ(rig.Rotation(0), 10.0f);
    }
    {
        SCOPED_TRACE("a property both key cross-fades; one only the old keys fades to setup");
        Rig rig;
        Animation* a = rig.Add("a", 1.0f, {}, {{0, {{0.0f, 90.0f}}}, {1, {{0.0f, 40.0f}}}});
        Animation* b = rig.Add("b", 1.0f, {}, {{0, {{0.0f, 30.0f}}}});
        rig.mixes.SetMix(a, b, 0.5f);
        rig.state.SetAnimation(0, a, true);
        rig.Step(dt);
        rig.state.SetAnimation(0, b, true);
        rig.Step(dt); // mix 0.25
        // The mix is 0.125 / 0.5 = 0.25. The root goes from a's 100 towards b's 40, giving 85; the
        // arm is keyed by a alone and fades towards its setup of 0, giving 30.
        EXPECT_NEAR(rig.Rotation(0), 100.0f + (40.0f - 100.0f) * 0.25f, 1e-4f);
        EXPECT_NEAR(rig.Rotation(1), 40.0f * 0.75f, 1e-4f);
        rig.Steps(3, dt); // mix 1
        EXPECT_NEAR(rig.Rotation(0), 40.0f, 1e-4f);
        EXPECT_NEAR(rig.Rotation(1), 0.0f, 1e-4f);
        // At full mix the old entry is still attached; this further update lets go of it, and the
        // root must not move when that happens.
        rig.Step(dt);
        EXPECT_EQ(rig.state.GetCurrent(0)->GetMixingFrom(), nullptr);
        EXPECT_NEAR(rig.Rotation(0), 40.0f, 1e-4f);
    }
    {
        SCOPED_TRACE("a higher track blends over the lower one, and from setup for the rest");
        Rig rig;
        Animation* a = rig.Add("a", 1.0f, {}, {{0, {{0.0f, 90.0f}}}});
        Animation* b = rig.Add("b", 1.0f, {}, {{0, {{0.0f, 30.0f}}}, {1, {{0.0f, 30.0f}}}});
        rig.state.SetAnimation(0, a, true);
        // The root goes halfway from the lower track's 100 to 40, giving 70. The arm is not keyed
        // below, so it goes halfway from its setup of 0 to 30, giving 15.
        rig.state.SetAnimation(1, b, true)->SetAlpha(0.5f);
        // Repeated because the pose persists: blending from the last frame and not from setup
        // would give the arm 15, then 22.5, then 26.25.
        for (int i = 0; i < 3; ++i)
        {
            rig.Step(dt);
            EXPECT_NEAR(rig.Rotation(0), 70.0f, 1e-4f);
            EXPECT_NEAR(rig.Rotation(1), 15.0f, 1e-4f) << "does not creep towards the key";
        }
    }
}

// a -> b is interrupted a quarter of the way by c, which does not key the
// root: the root must neither jump nor get stuck on a's value.
TEST(AnimationStateTest, InterruptedMixStaysContinuous)
{
    Rig rig;
    Animation* a = rig.Add("a", 1.0f, {}, {{0, {{0.0f, 90.0f}}}});
    Animation* b = rig.Add("b", 1.0f, {}, {{0, {{0.0f, 30.0f}}}});
    Animation* c = rig.Add("c", 1.0f, {}, {{1, {{0.0f, 20.0f}}}});
    rig.mixes.SetDefaultMix(0.5f);
    rig.state.SetAnimation(0, a, true);
    rig.Step(0.125f);
    // Makes the first mix, a -> b. One step of 0.125 out of 0.5 puts the root at 100 - 60 * 0.25 =
    // 85.
    rig.state.SetAnimation(0, b, true);
    rig.Step(0.125f);
    ASSERT_NEAR(rig.Rotation(0), 85.0f, 1e-4f);

    // Attached once a -> b is under way, so the notes begin with the interrupt of b.
    Recorder recorder;
    rig.state.SetListener(&recorder);
    TrackEntry* entryC = rig.state.SetAnimation(0, c, true);
    float previous = 85.0f;
    // The mix into c takes 0.5 s, which is 32 steps of 1/64. The two further steps let the old
    // entries be dropped.
    for (int i = 0; i < 34; ++i)
    {
        rig.Step(1.0f / 64.0f);
        const float root = rig.Rotation(0);
        if (i == 0)
        {
            // The margin is for the small movement of a single 1/64 s step; a jump to a's 100 or
            // to the setup 10 would be far outside it.
            EXPECT_NEAR(root, 85.0f, 3.0f) << "no jump when c interrupts";
        }
        // The root may only fall on its way from 85 to 10. Checking each step finds a bump that
        // the end value would not show.
        EXPECT_LE(root, previous + 1e-4f) << "step " << i;
        previous = root;
    }
    EXPECT_NEAR(rig.Rotation(0), 10.0f, 1e-4f);
    EXPECT_NEAR(rig.Rotation(1), 20.0f, 1e-4f);
    EXPECT_EQ(entryC->GetMixingFrom(), nullptr);
    // a was mixing into b when c came, and it ends before b does.
    EXPECT_EQ(recorder.Sequence(), (std::vector<std::string>{"interrupt b", "start c", "end a",
                                                             "dispose a", "end b", "dispose b"}));
}

TEST(AnimationStateTest, EmptyAnimationsMixBackToSetup)
{
    const float dt = 1.0f / 8.0f;
    Rig rig;
    Animation* a = rig.Add("a", 1.0f, {}, {{0, {{0.0f, 90.0f}}}});
    Recorder recorder;
    rig.state.SetListener(&recorder);
    rig.state.SetAnimation(0, a, true);
    rig.Step(dt);
    EXPECT_FLOAT_EQ(rig.Rotation(0), 100.0f);

    // The empty entry keys nothing, so mixing to it carries what a had keyed back to setup over
    // the given 0.5 s.
    TrackEntry* empty = rig.state.SetEmptyAnimation(0, 0.5f);
    ASSERT_NE(empty, nullptr);
    EXPECT_FLOAT_EQ(empty->GetMixDuration(), 0.5f);
    rig.Step(dt);
    // A quarter of the mix is done, so three quarters of the 90 remain: 10 + 67.5 = 77.5.
    EXPECT_NEAR(rig.Rotation(0), 10.0f + 90.0f * 0.75f, 1e-4f);
    rig.Steps(3, dt);
    EXPECT_NEAR(rig.Rotation(0), 10.0f, 1e-4f);
    rig.Steps(3, dt);
    EXPECT_EQ(rig.state.GetCurrent(0), nullptr) << "the empty entry clears the track";
    EXPECT_NEAR(rig.Rotation(0), 10.0f, 1e-4f);
    // The empty animation has a duration of 0, so it completes long before its mix is done, and
    // ahead of the end of a.
    EXPECT_EQ(
        recorder.Sequence(),
        (std::vector<std::string>{"start a", "interrupt a", "start <empty>", "complete <empty>",
                                  "end a", "dispose a", "end <empty>", "dispose <empty>"}));

    // Queued: the delay uses the given mix, not the data's.
    rig.mixes.SetDefaultMix(0.4f);
    rig.state.SetAnimation(0, a, false);
    TrackEntry* queued = rig.state.AddEmptyAnimation(0, 0.25f, 0.0f);
    // 1.0 - 0.25 = 0.75. With the default mix of 0.4 it would have been 0.6.
    EXPECT_FLOAT_EQ(queued->GetDelay(), 0.75f);
    EXPECT_FLOAT_EQ(queued->GetMixDuration(), 0.25f);
    EXPECT_FLOAT_EQ(queued->GetAnimation()->GetDuration(), 0.0f);

    // Track 2 is used with nothing on track 1, leaving a gap that the call for all tracks has to
    // pass over.
    rig.state.SetAnimation(2, a, false);
    rig.Step(dt);
    rig.state.SetEmptyAnimations(0.0f);
    // Both tracks play the same Animation object, so the empty animation is not made anew for each
    // entry.
    EXPECT_EQ(rig.state.GetCurrent(0)->GetAnimation(), rig.state.GetCurrent(2)->GetAnimation());
    EXPECT_EQ(rig.state.GetCurrent(1), nullptr);
}

TEST(AnimationStateTest, ClearingLeavesThePose)
{
    Rig rig;
    Animation* a = rig.Add("a", 1.0f, {}, {{0, {{0.0f, 90.0f}}}});
    Animation* b = rig.Add("b", 1.0f, {}, {{1, {{0.0f, 30.0f}}}});
    Recorder recorder;
    rig.state.SetListener(&recorder);
    rig.state.SetAnimation(0, a, false);
    rig.state.AddAnimation(0, b, false, 0.0f);
    rig.Step(0.1f);
    recorder.notes.clear();

    // Clearing ends the current entry and disposes of the queue, but it does not touch the
    // skeleton: the root stays at 100 until something poses it again.
    rig.state.ClearTrack(0);
    EXPECT_EQ(recorder.Sequence(), (std::vector<std::string>{"end a", "dispose a", "dispose b"}))
        << "a queued entry was never current: no end";
    EXPECT_EQ(rig.state.GetCurrent(0), nullptr);
    // False tells that no entry was applied, which is why the pose checked next is unchanged.
    EXPECT_FALSE(rig.state.Apply(rig.Pose()));
    EXPECT_FLOAT_EQ(rig.Rotation(0), 100.0f);

    rig.state.SetAnimation(0, a, false);
    rig.state.SetAnimation(3, b, false);
    rig.Step(0.1f);
    rig.state.SetAnimation(3, a, false); // leaves b mixing out on track 3
    recorder.notes.clear();
    rig.state.ClearTracks();
    EXPECT_TRUE(rig.state.GetTracks().empty());
    // Track 0 comes first. On track 3 the current a goes before b, which was still mixing out.
    EXPECT_EQ(recorder.Sequence(), (std::vector<std::string>{"end a", "dispose a", "end a",
                                                             "dispose a", "end b", "dispose b"}));
    EXPECT_FLOAT_EQ(rig.Rotation(1), 30.0f);
}

TEST(AnimationStateTest, TimeScales)
{
    Rig rig;
    Animation* a = rig.Add("a", 1.0f, {}, {{0, {{0.0f, 0.0f}, {1.0f, 90.0f}}}});
    TrackEntry* entry = rig.state.SetAnimation(0, a, false);

    // Scrubbing: a stopped entry shows the time it is given.
    entry->SetTimeScale(0.0f);
    entry->SetTrackTime(0.5f);
    // With a time scale of 0 the update does not advance the entry, but Apply still poses it at
    // the given time: 10 + 45 = 55, and later 10 + 22.5 = 32.5.
    rig.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(entry->GetTrackTime(), 0.5f);
    EXPECT_NEAR(rig.Rotation(0), 55.0f, 1e-4f);
    entry->SetTrackTime(0.25f);
    rig.Step(1.0f / 60.0f);
    EXPECT_NEAR(rig.Rotation(0), 32.5f, 1e-4f);

    entry->SetTimeScale(0.5f);
    rig.state.SetTimeScale(2.0f);
    // The two scales multiply: 0.25 * 2 * 0.5 = 0.25, which takes the track time from 0.25 to 0.5.
    rig.Step(0.25f);
    EXPECT_FLOAT_EQ(entry->GetTrackTime(), 0.5f);
    EXPECT_NEAR(rig.Rotation(0), 55.0f, 1e-4f);
}

// A refused request returns null, leaves the tracks as they were and tells the listener nothing.
// Repeats do not add further report lines, so the counts below are running totals.
TEST(AnimationStateTest, BadRequestsReportAndChangeNothing)
{
    Rig rig;
    Animation* a = rig.Add("a", 1.0f);
    SpineReportCapture reports;
    Recorder recorder;
    rig.state.SetListener(&recorder);

    EXPECT_EQ(rig.state.SetAnimation(0, "nope", false), nullptr);
    EXPECT_EQ(rig.state.AddAnimation(0, "nope", false, 0.0f), nullptr);
    EXPECT_EQ(reports.lines.size(), 1u) << "once per name";
    EXPECT_EQ(rig.state.SetAnimation(0, nullptr, false), nullptr);
    EXPECT_EQ(rig.state.AddAnimation(0, nullptr, true, 0.0f), nullptr);
    EXPECT_EQ(reports.lines.size(), 2u);

    // Just below the valid range, just above it, and far above it. The last one must be refused
    // before the track list is grown to fit.
    for (int track : {-1, 1001, 1 << 30})
    {
        EXPECT_EQ(rig.state.SetAnimation(track, a, false), nullptr);
        EXPECT_EQ(rig.state.AddAnimation(track, "a", false, 0.0f), nullptr);
        EXPECT_EQ(rig.state.SetEmptyAnimation(track, 0.1f), nullptr);
        EXPECT_EQ(rig.state.AddEmptyAnimation(track, 0.1f, 0.0f), nullptr);
        EXPECT_EQ(rig.state.GetCurrent(track), nullptr);
        rig.state.ClearTrack(track);
    }
    // The eighteen calls of the loop add three lines to the two already there.
    EXPECT_EQ(reports.lines.size(), 5u);
    EXPECT_TRUE(rig.state.GetTracks().empty());
    EXPECT_TRUE(recorder.notes.empty());
    EXPECT_FALSE(rig.state.Apply(rig.Pose()));

    // 1000 is the highest index accepted. The list is indexed by track, so using it makes 1001
    // slots, the lower ones without an entry.
    EXPECT_NE(rig.state.SetAnimation(1000, "a", false), nullptr);
    EXPECT_EQ(rig.state.GetTracks().size(), 1001u);
}

// ---------------------------------------------------------------------------
// Listener lifetime: no call ever reaches a listener that is gone.

TEST(AnimationStateTest, ListenerDestroyedBeforeTheState)
{
    Rig rig;
    Animation* a = rig.Add("a", 0.5f, {0.25f});
    Animation* b = rig.Add("b", 0.5f);
    // Held by unique_ptr so that both can be destroyed in the middle of the test. One listens to
    // the state, the other to the current and the queued entry.
    auto shared = std::make_unique<Recorder>();
    auto own = std::make_unique<Recorder>();
    rig.state.SetListener(shared.get());
    TrackEntry* entry = rig.state.SetAnimation(0, a, false);
    entry->SetListener(own.get());
    rig.state.AddAnimation(0, b, false, 0.0f)->SetListener(own.get());

    // From here on a call to either recorder would touch freed memory. The steps that follow cover
    // two seconds, enough to play both half-second animations through the notifications that would
    // make such a call.
    shared.reset();
    own.reset();
    EXPECT_EQ(rig.state.GetListener(), nullptr);
    EXPECT_EQ(entry->GetListener(), nullptr);
    rig.Steps(60, 1.0f / 30.0f); // events, completion, interrupt, end, dispose
    rig.state.SetAnimation(0, a, true);
    rig.state.ClearTracks();
}

TEST(AnimationStateTest, ListenerDestroyingItselfInACallback)
{
    Rig rig;
    Animation* a = rig.Add("a", 0.25f);
    Animation* b = rig.Add("b", 0.25f);

    // Deletes itself through a reference to the unique_ptr that owns it. The counter lives outside
    // because the test reads it after the object is gone.
    class SelfDestructing : public AnimationStateListenerObject
    {
    public:
        SelfDestructing(std::unique_ptr<SelfDestructing>& owner, int& calls)
            : mOwner(owner), mCalls(calls)
        {
        }
        void Callback(AnimationState*, EventType type, TrackEntry*, spine::Event*) override
        {
            // Counted before the reset below, since mCalls is a member and cannot be reached
            // afterwards.
            ++mCalls;
            if (type == EventType::Complete)
            {
                mOwner.reset(); // deletes this: touch nothing after
            }
        }

    private:
        std::unique_ptr<SelfDestructing>& mOwner;
        int& mCalls;
    };

    int calls = 0;
    std::unique_ptr<SelfDestructing> listener;
    // The constructor only binds a reference to the still empty pointer; by the time a callback
    // uses it, the assignment is done.
    listener = std::make_unique<SelfDestructing>(listener, calls);
    rig.state.SetListener(listener.get());
    TrackEntry* entry = rig.state.SetAnimation(0, a, false);
    EXPECT_EQ(calls, 1); // start, from the state
    // Set on the entry after its start was told, so just the state's call has counted so far. From
    // now on the same object is registered in both places.
    entry->SetListener(listener.get());
    rig.state.AddAnimation(0, b, false, 0.0f);

    rig.Steps(30, 1.0f / 30.0f);
    // The entry's call of "complete" came first and destroyed it, so the
    // state's call for the same notification did not happen, nor any later.
    EXPECT_TRUE(listener == nullptr);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(rig.state.GetListener(), nullptr);
}

TEST(AnimationStateTest, ListenerClearingAndRestartingFromCallbacks)
{
    Rig rig;
    Animation* a = rig.Add("a", 0.25f);
    Animation* b = rig.Add("b", 0.25f);
    Recorder recorder;
    rig.state.SetListener(&recorder);
    // Each callback changes the track while the state is delivering: the completion of a clears
    // it, and the end of a starts b.
    recorder.react = [a, b](AnimationState* state, EventType type, TrackEntry* entry)
    {
        if (type == EventType::Complete && entry->GetAnimation() == a)
        {
            state->ClearTrack(0);
        }
        if (type == EventType::End && entry->GetAnimation() == a)
        {
            state->SetAnimation(0, b, true);
        }
    };
    rig.state.SetAnimation(0, a, false);
    rig.Steps(10, 1.0f / 30.0f);
    // There is no interrupt, because a was cleared and not replaced. The start of b was raised
    // during the end of a, but still waits for the dispose already queued. The ten steps stop
    // before b finishes its first loop.
    EXPECT_EQ(recorder.Sequence(),
              (std::vector<std::string>{"start a", "complete a", "end a", "dispose a", "start b"}));
    ASSERT_NE(rig.state.GetCurrent(0), nullptr);
    EXPECT_EQ(rig.state.GetCurrent(0)->GetAnimation(), b);
}

TEST(AnimationStateTest, StateDestroyedBeforeTheListener)
{
    // Declared first and so destroyed last, after both states it has been registered with.
    Recorder listener;
    Rig survivor;
    Animation* kept = survivor.Add("kept", 1.0f);
    survivor.state.SetListener(&listener);
    {
        Rig rig;
        Animation* a = rig.Add("a", 1.0f);
        rig.state.SetListener(&listener);
        // The same listener is registered with the state and with an entry, so both have to drop
        // it when the state goes.
        rig.state.SetAnimation(0, a, false)->SetListener(&listener);
        rig.state.AddAnimation(0, a, false, 0.0f);
        rig.Step(0.1f);
        // Goes with entries still current and queued: nobody is told.
        listener.notes.clear();
    }
    EXPECT_TRUE(listener.notes.empty());
    survivor.state.SetAnimation(0, kept, false);
    EXPECT_EQ(listener.Sequence(), (std::vector<std::string>{"start kept"}));
    // The listener, going after the first state, must only unhook itself
    // from the survivor.
    {
        Recorder brief;
        // Replaces the long-lived listener. When brief goes at the end of the block, the survivor
        // is left with none and does not return to the earlier one.
        survivor.state.SetListener(&brief);
    }
    EXPECT_EQ(survivor.state.GetListener(), nullptr);
}

TEST(AnimationStateTest, StateDestroyedFromItsOwnCallback)
{
    // Owned by a pointer so that the callback can destroy the whole rig, including the skeleton
    // being posed.
    auto rig = std::make_unique<Rig>();
    Animation* a = rig->Add("a", 0.25f, {0.1f, 0.2f});
    Recorder recorder;
    rig->state.SetListener(&recorder);
    recorder.react = [&rig](AnimationState*, EventType type, TrackEntry*)
    {
        if (type == EventType::Event)
        {
            // Runs while Apply is still on the stack. After the callback returns, the state must
            // use none of its members, and the notifications still waiting must be dropped.
            rig.reset();
        }
    };
    rig->state.SetAnimation(0, a, false);
    rig->state.Update(0.25f);
    rig->state.Apply(rig->Pose()); // two events and a completion queued
    EXPECT_TRUE(rig == nullptr);
    // The key at 0.2 and the completion were due in the same Apply but are not delivered after the
    // first event destroyed the state.
    EXPECT_EQ(recorder.Sequence(), (std::vector<std::string>{"start a", "event a @0.1"}));
}

TEST(AnimationStateTest, RemovedListenersHearNothing)
{
    Rig rig;
    Animation* a = rig.Add("a", 0.25f);
    Recorder shared;
    Recorder own;
    rig.state.SetListener(&shared);
    TrackEntry* entry = rig.state.SetAnimation(0, a, false);
    entry->SetListener(&own);
    // Null removes a listener. The start was told inside SetAnimation, so it is the one note that
    // shared has received; own was set after that and hears nothing.
    rig.state.SetListener(nullptr);
    entry->SetListener(nullptr);
    rig.Steps(10, 0.05f);
    rig.state.ClearTracks();
    EXPECT_EQ(shared.Sequence(), (std::vector<std::string>{"start a"}));
    EXPECT_TRUE(own.notes.empty());
}

TEST(AnimationStateTest, EntryListenerHearsBeforeTheStateListener)
{
    Rig rig;
    Animation* a = rig.Add("a", 0.25f);
    std::vector<std::string> order;
    // Writes into a list shared by both listeners, so the list shows how their calls interleave,
    // which two separate recorders could not.
    class Named : public AnimationStateListenerObject
    {
    public:
        Named(std::string name, std::vector<std::string>& out) : mName(std::move(name)), mOut(out)
        {
        }
        void Callback(AnimationState*, EventType type, TrackEntry*, spine::Event*) override
        {
            mOut.push_back(mName + " " + TypeName(type));
        }

    private:
        std::string mName;
        std::vector<std::string>& mOut;
    };
    Named shared("state", order);
    Named own("entry", order);
    rig.state.SetListener(&shared);
    // The entry's listener can be set only once the entry exists, and by then the start has been
    // told. That is why the expected list opens with the state alone.
    rig.state.SetAnimation(0, a, false)->SetListener(&own);
    // Half a second passes the 0.25 s animation once and raises a single completion; clearing the
    // track then adds the end and the dispose.
    rig.Steps(10, 0.05f);
    rig.state.ClearTrack(0);
    EXPECT_EQ(order, (std::vector<std::string>{"state start", "entry complete", "state complete",
                                               "entry end", "state end", "entry dispose",
                                               "state dispose"}));
}

} // namespace
