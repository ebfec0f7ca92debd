/*
 * Checks StateTable, which picks rows by number and calls the enter, update and exit operations
 * each row carries. SetState stores the chosen row in mNext, and Update, which needs an owner,
 * performs the switch. Unlike StateMachine, the table looks at mNext after running the current
 * row's update, so a request made there takes effect in the same call. TableScript supplies the
 * rows and the log, and the fixture makes it the table's owner.
 */
#include "game/StateTable.h"

#include "game/Animator.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// A script whose rows log their calls; state 2 has no update and state 3
// nothing at all. Outside the anonymous namespace so that its record carries
// the bare name.
struct TableScript : Animator
{
    ZENTRIK_TYPE(TableScript, Animator)

    TableScript()
    {
        // All rows go in before the first SetState, because mCurrent and mNext point into mEntries
        // and a growing vector would move the rows.
        mTable.mEntries.push_back(MakeStateTableEntry(
            1, this, &TableScript::EnterIdle, &TableScript::UpdateIdle, &TableScript::ExitIdle));
        mTable.mEntries.push_back(
            MakeStateTableEntry(2, this, &TableScript::EnterRun, nullptr, &TableScript::ExitRun));
        mTable.mEntries.push_back(MakeStateTableEntry(3, this, nullptr, nullptr, nullptr));
        // It enters with EnterRun, so choosing this row by mistake would log "enter run" instead
        // of "enter idle".
        mTable.mEntries.push_back(MakeStateTableEntry(1, this, &TableScript::EnterRun, nullptr,
                                                      nullptr)); // a second row numbered 1
    }

    void EnterIdle() { mLog.push_back("enter idle"); }
    void UpdateIdle(float dt)
    {
        // to_string prints six decimals, so 0.5 appears as "0.500000".
        mLog.push_back("update idle " + std::to_string(dt));
        // 0 stands for no request; no row has that number.
        if (mRequestOnUpdate != 0)
            mTable.SetState(mRequestOnUpdate);
    }
    void ExitIdle() { mLog.push_back("exit idle"); }
    void EnterRun() { mLog.push_back("enter run"); }
    void ExitRun() { mLog.push_back("exit run"); }

    // The log since the last call.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(mLog);
        return taken;
    }

    StateTable mTable;
    std::vector<std::string> mLog;
    std::int32_t mRequestOnUpdate = 0;
};

namespace
{
using Log = std::vector<std::string>;

class StateTableTest : public ::testing::Test
{
protected:
    StateTableTest() { mScript.mTable.mOwner = &mScript; }

    TableScript mScript;
    StateTable& mTable = mScript.mTable;
};
} // namespace

TEST_F(StateTableTest, SetStatePicksTheFirstRowWithTheNumberOrReportsTheRowCount)
{
    struct Case
    {
        std::int32_t id;
        std::size_t result;
        std::size_t pendingIndex; // index of mNext afterwards
    };
    // The order of the cases matters, since a failed lookup keeps the earlier request: 7 returns
    // the row count 4 and leaves row 0 pending from the case before, and -1 likewise leaves row 2.
    const Case cases[] = {{2, 1, 1}, {1, 0, 0}, {7, 4, 0}, {3, 2, 2}, {-1, 4, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(mTable.SetState(c.id), c.result);
        ASSERT_NE(mTable.mNext, nullptr);
        EXPECT_EQ(mTable.mNext, &mTable.mEntries[c.pendingIndex]);
    }
}

TEST_F(StateTableTest, AnUnknownNumberBeforeAnyRequestLeavesNothingPending)
{
    EXPECT_EQ(mTable.SetState(42), mTable.mEntries.size());
    EXPECT_EQ(mTable.mNext, nullptr);
    // With an owner but neither a current nor a pending row, Update has nothing to call.
    mTable.Update(0.5f);
    EXPECT_EQ(mTable.mCurrent, nullptr);
    EXPECT_TRUE(mScript.Take().empty());
}

TEST_F(StateTableTest, TheFirstUpdateAfterSetStateEntersAndTheNextOneUpdatesWithTheFrameTime)
{
    mTable.SetState(1);
    // Entering uses up this pass, so the 0.25 never reaches UpdateIdle.
    mTable.Update(0.25f);
    EXPECT_EQ(mScript.Take(), (Log{"enter idle"}));
    EXPECT_EQ(mTable.mCurrent, &mTable.mEntries[0]);

    mTable.Update(0.5f);
    EXPECT_EQ(mScript.Take(), (Log{"update idle 0.500000"}));
}

TEST_F(StateTableTest, ARequestMadeDuringTheUpdateSwitchesInTheSameUpdate)
{
    mTable.SetState(1);
    mTable.Update(0.25f);
    mScript.Take();

    // UpdateIdle files the request, and the same Update then runs exit and enter. Row 2 has no
    // update, so nothing follows "enter run".
    mScript.mRequestOnUpdate = 2;
    mTable.Update(0.25f);
    EXPECT_EQ(mScript.Take(), (Log{"update idle 0.250000", "exit idle", "enter run"}));
    EXPECT_EQ(mTable.mCurrent, &mTable.mEntries[1]);
}

TEST_F(StateTableTest, RowsWithoutOperationsStillSwitch)
{
    mTable.SetState(2);
    mTable.Update(0.1f);
    mScript.Take();

    // The run row has no update and the third row nothing at all.
    mTable.SetState(3);
    mTable.Update(0.1f);
    // Only the row being left logs here, as row 3 has no enter; mCurrent is what proves that the
    // switch took place.
    EXPECT_EQ(mScript.Take(), (Log{"exit run"}));
    EXPECT_EQ(mTable.mCurrent, &mTable.mEntries[2]);

    mTable.SetState(1);
    mTable.Update(0.1f);
    EXPECT_EQ(mScript.Take(), (Log{"enter idle"}));
}

TEST_F(StateTableTest, SettingTheCurrentStateAgainNeitherExitsNorReenters)
{
    mTable.SetState(1);
    mTable.Update(0.25f);
    mScript.Take();

    // mNext then equals mCurrent, so no switch follows and the row simply gets its update.
    mTable.SetState(1);
    mTable.Update(0.25f);
    EXPECT_EQ(mScript.Take(), (Log{"update idle 0.250000"}));
}

TEST_F(StateTableTest, WithoutAnOwnerUpdateIgnoresEverythingIncludingAPendingSwitch)
{
    mTable.SetState(1);
    mTable.Update(0.25f);
    mScript.Take();

    mTable.mOwner = nullptr;
    // SetState needs no owner, so the request is stored and waits until Update has one again.
    mTable.SetState(2);
    mTable.Update(0.25f);
    EXPECT_TRUE(mScript.Take().empty());
    EXPECT_EQ(mTable.mCurrent, &mTable.mEntries[0]);

    mTable.mOwner = &mScript;
    mTable.Update(0.25f);
    // The idle row is still current, so it gets one more update before the delayed switch.
    EXPECT_EQ(mScript.Take(), (Log{"update idle 0.250000", "exit idle", "enter run"}));
}

TEST(StateTableDefaults, ANewTableIsInertAndEmpty)
{
    StateTable table;
    table.Update(1.0f);
    EXPECT_EQ(table.mOwner, nullptr);
    EXPECT_EQ(table.mCurrent, nullptr);
    EXPECT_EQ(table.mNext, nullptr);
    // This 0 is the row count of an empty table, which is the answer for "not found", not the
    // index of a row.
    EXPECT_EQ(table.SetState(0), 0u);
}
