/*
 * Exercises the script base class through subclasses that add nothing to it: its type records, its
 * lookup on an object, its listing with the manager and the stepping of its state machines.
 * Scripts on the stack enter the manager's shared list through Initialize, so they are shut down
 * before they leave scope, and the fixture clears both lists around each test. A state that counts
 * its calls shows how often each machine ran.
 */
#include "game/Animator.h"

#include "core/ZGameObject.h"
#include "factory/TypeRegistry.h"
#include "game/AnimatorMGR.h"
#include "game/State.h"

#include <gtest/gtest.h>
#include <memory>
#include <type_traits>

// Outside the anonymous namespace so that their records carry the bare names.
struct PlainScript : Animator
{
    ZENTRIK_TYPE(PlainScript, Animator)
};

struct DerivedPlainScript : PlainScript
{
    ZENTRIK_TYPE(DerivedPlainScript, PlainScript)
};

// Used by one test only: which record is registered first decides the parent
// links, so no other test may touch these two.
struct OrderedScript : Animator
{
    ZENTRIK_TYPE(OrderedScript, Animator)
};

struct DerivedOrderedScript : OrderedScript
{
    ZENTRIK_TYPE(DerivedOrderedScript, OrderedScript)
};

namespace
{
// Counts its calls.
struct CountingState : State
{
    void Enter() override { ++mEnters; }
    void Update() override { ++mUpdates; }
    int mEnters = 0;
    int mUpdates = 0;
};

class AnimatorTest : public ::testing::Test
{
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear()
    {
        // The lists hold plain pointers, so clearing them frees no script.
        AnimatorMGR::GetInstance()->mTickedList.clear();
        AnimatorMGR::GetInstance()->mAlwaysList.clear();
    }
};
} // namespace

static_assert(std::is_abstract_v<Animator>, "only script classes are made");

TEST_F(AnimatorTest, AnimatorIsOnlyEverAParentRecord)
{
    const TypeRecord* plain = GetTypeRecord<OrderedScript>();
    const TypeRecord* derived = GetTypeRecord<DerivedOrderedScript>();
    ASSERT_NE(plain->parent, nullptr);
    EXPECT_EQ(plain->parent->name, "Animator");
    EXPECT_EQ(plain->parent->parent, nullptr);
    EXPECT_EQ(derived->parent, plain);
    EXPECT_EQ(TypeRegistry().at("Animator").parent, nullptr);
    // The link runs both ways: the parent record lists the child under its name.
    EXPECT_EQ(TypeRegistry().at("Animator").children.count("OrderedScript"), 1u);

    OrderedScript script;
    EXPECT_EQ(script.GetType(), plain);
}

TEST_F(AnimatorTest, ScriptsAreFoundThroughTheirOwnRecordsAndNeverCloned)
{
    ZGameObject object;
    auto* script = static_cast<DerivedPlainScript*>(
        object.AddComponent(std::make_unique<DerivedPlainScript>()));
    // A lookup by a parent type also matches scripts derived from it, while the exact lookup below
    // accepts only the type itself.
    EXPECT_EQ(object.GetComponent<PlainScript>(), script);
    EXPECT_EQ(object.GetExactComponent<PlainScript>(), nullptr);
    EXPECT_EQ(script->Clone(), nullptr);
    EXPECT_EQ(script->mOwner, &object);
    object.RemoveAllComponents();
}

TEST_F(AnimatorTest, DefaultInitializeListsTheScriptWithOneMachineOwnedByIt)
{
    PlainScript script;
    EXPECT_TRUE(script.mStateMachines.empty());

    script.Initialize();
    ASSERT_EQ(script.mStateMachines.size(), 1u);
    EXPECT_EQ(script.mStateMachines[0].mOwner, &script);
    EXPECT_EQ(script.mStateMachines[0].mCurrent, nullptr);
    EXPECT_EQ(AnimatorMGR::GetInstance()->mTickedList, std::list<Animator*>{&script});

    script.Shutdown();
    EXPECT_TRUE(AnimatorMGR::GetInstance()->mTickedList.empty());
    // Shutdown unlists the script but keeps its machine.
    EXPECT_EQ(script.mStateMachines.size(), 1u);
}

TEST_F(AnimatorTest, TickStepsEveryMachineInOrderAndReturnsTrue)
{
    PlainScript script;
    script.Initialize();
    // Adds a second machine as well as a second list entry.
    script.Initialize();
    CountingState first;
    CountingState second;
    script.mStateMachines[0].AddState(&first);
    script.mStateMachines[0].mInitial = &first;
    script.mStateMachines[1].AddState(&second);
    script.mStateMachines[1].mInitial = &second;
    // AddState passes the machine's owner on to the state before any tick.
    EXPECT_EQ(first.mOwner, &script);

    // Listed twice: each pass ticks it twice.
    AnimatorMGR::GetInstance()->Update();
    // Of the pass's two ticks the first only enters the initial state and the second updates it,
    // giving one enter and one update.
    EXPECT_EQ(first.mEnters, 1);
    EXPECT_EQ(first.mUpdates, 1);
    EXPECT_EQ(second.mUpdates, 1);

    EXPECT_TRUE(script.Tick());
    EXPECT_EQ(first.mUpdates, 2);
    EXPECT_EQ(second.mUpdates, 2);
    // Three ticks so far, but the entering one adds no time, which leaves two steps.
    // CountingState's Update does not call the base, so the time is kept outside it.
    EXPECT_FLOAT_EQ(first.mTime, 2 * State::kTimeStep);
    script.Shutdown();
}
