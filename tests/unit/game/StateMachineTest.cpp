/*
 * Checks when StateMachine enters, updates and leaves its states, using states that write their
 * calls into one shared log. ChangeState only stores a request in mNext; the next Update carries
 * it out, and that pass goes to Exit and Enter instead of the new state's Update. The tests
 * therefore drive Update by hand and compare what Take returns with the calls expected since the
 * previous Take. Later tests cover the state clock, what AddState accepts, what Clear leaves
 * behind and the defaults of a plain State.
 */
#include "game/StateMachine.h"

#include "core/FrameRateController.h"
#include "game/Animator.h"
#include "game/State.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// Only owns machines here. Outside the anonymous namespace so that its record
// carries the bare name.
struct StateOwnerScript : Animator
{
    ZENTRIK_TYPE(StateOwnerScript, Animator)
};

namespace
{
// Writes "enter A", "update A", "exit A" into a shared log; optionally asks
// its machine for another state from inside its Update.
class LoggingState : public State
{
public:
    LoggingState(std::string name, std::vector<std::string>& log) : mLog(log)
    {
        // mName belongs to the base State, so it can't be set in the initialiser list.
        mName = std::move(name);
    }

    void Enter() override { mLog.push_back("enter " + mName); }
    void Exit() override { mLog.push_back("exit " + mName); }
    void Update() override
    {
        mLog.push_back("update " + mName);
        // mMachine is filled in by AddState, so a state must have been added before it may ask for
        // a change. The request comes after the log line, so the update shows even when it asks to
        // leave.
        if (mRequestOnUpdate != nullptr)
            mMachine->ChangeState(mRequestOnUpdate);
    }

    State* mRequestOnUpdate = nullptr;

private:
    std::vector<std::string>& mLog;
};

class StateMachineTest : public ::testing::Test
{
protected:
    StateMachineTest() : mA("A", mLog), mB("B", mLog)
    {
        mMachine.AddState(&mA);
        mMachine.AddState(&mB);
        mMachine.mInitial = &mA;
    }

    // The log since the last call.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        // Swapping with an empty vector also clears mLog, so calls already checked don't turn up
        // in the next comparison.
        taken.swap(mLog);
        return taken;
    }

    using Log = std::vector<std::string>;
    // Declared before the states because they keep a reference to it; members are destroyed in
    // reverse order, so the log outlives them.
    Log mLog;
    LoggingState mA;
    LoggingState mB;
    StateMachine mMachine;
};
} // namespace

TEST_F(StateMachineTest, FirstUpdateEntersTheInitialStateWithoutUpdatingIt)
{
    mMachine.Update();
    EXPECT_EQ(Take(), (Log{"enter A"}));
    EXPECT_EQ(mMachine.mCurrent, &mA);
    // mNext equal to mCurrent means that no switch is pending.
    EXPECT_EQ(mMachine.mNext, &mA);

    mMachine.Update();
    EXPECT_EQ(Take(), (Log{"update A"}));
}

TEST_F(StateMachineTest, AChangeTakesEffectAtTheNextUpdateExitThenEnterAndNoUpdateOfTheNewState)
{
    mMachine.Update();
    Take();

    mMachine.ChangeState(&mB);
    EXPECT_EQ(mMachine.mCurrent, &mA);
    EXPECT_TRUE(Take().empty());

    mMachine.Update();
    EXPECT_EQ(Take(), (Log{"exit A", "enter B"}));
    EXPECT_EQ(mMachine.mCurrent, &mB);

    mMachine.Update();
    EXPECT_EQ(Take(), (Log{"update B"}));
}

TEST_F(StateMachineTest, AChangeRequestedInsideUpdateShowsOneUpdateLater)
{
    // The first Update only enters A, the second runs A's Update, which files the request, and the
    // third makes the switch.
    mA.mRequestOnUpdate = &mB;
    mMachine.Update();
    mMachine.Update();
    EXPECT_EQ(Take(), (Log{"enter A", "update A"}));
    EXPECT_EQ(mMachine.mCurrent, &mA);
    EXPECT_EQ(mMachine.mNext, &mB);

    mMachine.Update();
    EXPECT_EQ(Take(), (Log{"exit A", "enter B"}));
}

TEST_F(StateMachineTest, AChangeBeforeTheFirstUpdateIsReplacedByTheInitialState)
{
    // The request does reach mNext, but the first Update finds no current state and overwrites it
    // with mInitial, so B is lost.
    mMachine.ChangeState(&mB);
    mMachine.Update();
    EXPECT_EQ(Take(), (Log{"enter A"}));
    EXPECT_EQ(mMachine.mNext, &mA);
}

TEST_F(StateMachineTest, ChangingToTheCurrentStateNeitherExitsNorReentersAndTheClockRuns)
{
    mMachine.Update();
    mMachine.Update();
    Take();

    mMachine.ChangeState(&mA);
    mMachine.Update();
    EXPECT_EQ(Take(), (Log{"update A"}));
    // Entry leaves the clock at 0 and the two later updates add one step each; a re-entry would
    // have set it back.
    EXPECT_FLOAT_EQ(mA.mTime, 2 * State::kTimeStep);
}

TEST_F(StateMachineTest, TheLastOfTwoRequestsWins)
{
    LoggingState c("C", mLog);
    mMachine.AddState(&c);
    mMachine.Update();
    Take();

    // There is a single pending slot, so the second request overwrites the first and B is neither
    // entered nor left.
    mMachine.ChangeState(&mB);
    mMachine.ChangeState(&c);
    mMachine.Update();
    EXPECT_EQ(Take(), (Log{"exit A", "enter C"}));
}

TEST_F(StateMachineTest, RequestsForStatesNeverAddedAreIgnored)
{
    LoggingState stranger("X", mLog);
    mMachine.Update();
    Take();

    mMachine.ChangeState(&stranger);
    // Null is handled like an unknown state: mNext keeps pointing at A instead of being cleared.
    mMachine.ChangeState(nullptr);
    mMachine.Update();
    EXPECT_EQ(Take(), (Log{"update A"}));
    EXPECT_EQ(mMachine.mNext, &mA);
}

TEST_F(StateMachineTest, WithoutAnInitialStateUpdateDoesNothingEvenAfterARequest)
{
    mMachine.mInitial = nullptr;
    mMachine.ChangeState(&mB);
    mMachine.Update();
    mMachine.Update();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(mMachine.mCurrent, nullptr);
    EXPECT_EQ(mMachine.mNext, &mB);
}

TEST_F(StateMachineTest, TheClockCountsUpdatesNotMeasuredTimeAndRestartsOnEntry)
{
    // A slow measured frame must not speed the clock up.
    double& measured = FrameRateController::GetInstance()->mDeltaTime;
    // The frame controller is shared by the whole process, so its value is put back at the end.
    const double saved = measured;
    // Thirty times the fixed step: if the clock used measured time, the 60 updates below would
    // give 30 instead of 1.
    measured = 0.5;
    mMachine.Update();
    EXPECT_EQ(mA.mTime, 0.0f);
    for (int i = 0; i < 60; ++i)
        mMachine.Update();
    // Sixty float additions of the step gather rounding error, hence a tolerance instead of
    // equality.
    EXPECT_NEAR(mA.mTime, 1.0f, 1e-5f);

    mMachine.ChangeState(&mB);
    mMachine.Update();
    mMachine.Update();
    EXPECT_FLOAT_EQ(mB.mTime, State::kTimeStep);
    mMachine.ChangeState(&mA);
    mMachine.Update();
    // A had reached about 1 before it was left, so 0 proves that entry resets the clock.
    EXPECT_EQ(mA.mTime, 0.0f);
    measured = saved;
}

TEST(StateMachineAddState, IdentityDecidesAndTheStateLearnsItsMachineAndOwner)
{
    std::vector<std::string> log;
    // Both states share a name, so a duplicate check that compared names would wrongly drop the
    // second.
    LoggingState first("same", log);
    LoggingState second("same", log);
    StateOwnerScript owner;
    StateMachine machine;
    machine.mOwner = &owner;

    machine.AddState(&first);
    machine.AddState(&first);
    machine.AddState(nullptr);
    machine.AddState(&second);

    EXPECT_EQ(machine.mStates, (std::vector<State*>{&first, &second}));
    EXPECT_EQ(first.mMachine, &machine);
    EXPECT_EQ(first.mOwner, &owner);
    EXPECT_EQ(second.mMachine, &machine);
}

TEST(StateMachineClear, ForgetsEveryStateAndLeavesThemAlone)
{
    std::vector<std::string> log;
    LoggingState a("A", log);
    StateMachine machine;
    machine.AddState(&a);
    machine.mInitial = &a;
    machine.Update();

    machine.Clear();
    EXPECT_TRUE(machine.mStates.empty());
    // clear() on a vector keeps its capacity, so this checks that the storage is given back too.
    EXPECT_EQ(machine.mStates.capacity(), 0u);
    EXPECT_EQ(machine.mCurrent, nullptr);
    EXPECT_EQ(machine.mNext, nullptr);
    EXPECT_EQ(machine.mInitial, nullptr);
    // The state still points at the machine and logged no "exit A": Clear drops its pointers
    // without calling into the states.
    EXPECT_EQ(a.mMachine, &machine);
    EXPECT_EQ(log, (std::vector<std::string>{"enter A"}));

    machine.Update();
    EXPECT_EQ(log.size(), 1u);
}

TEST(StateDefaults, ANewStateIsUnnamedUnattachedAndAtTimeZero)
{
    State state;
    EXPECT_EQ(state.mName, "unnamed");
    EXPECT_EQ(state.mMachine, nullptr);
    EXPECT_EQ(state.mOwner, nullptr);
    EXPECT_EQ(state.mTime, 0.0f);
    // The float nearest to 1/60, compared exactly.
    EXPECT_EQ(State::kTimeStep, 0.016666668f);
}
