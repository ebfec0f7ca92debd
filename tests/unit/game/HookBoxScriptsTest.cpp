// The small level scripts: the hook test pulls its body at "HOOK" after a
// left click and otherwise keeps "WHIP" on itself; the box takes the
// player's position; wood only tags itself; the physics test pushes its body
// left while only the right button is held.
#include "game/GamePlayTest.h"
#include "game/HookScript.h"
#include "game/KutxillaScript.h"
#include "game/WoodScript.h"

#include "core/InputManager.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "factory/Factory.h"
#include "game/AnimatorMGR.h"
#include "physics/RigidBody.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <string>

namespace
{
// Tests run on the shared input, factory and ticked list. Mouse buttons are set by hand, and a
// script is stepped either directly or through AnimatorMGR::Update, which also proves that it is
// listed.
class HookBoxScriptsTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        AnimatorMGR::GetInstance()->Initialize(); // the first registration wins: harmless again
        // AddBody makes its component by name, which needs this creator.
        RegisterCreator<RigidBody>(*Factory::GetInstance());
        SetMouse(false, false);
        mSpace = NewSpace("Main");
    }
    void TearDown() override
    {
        WorldFixture::TearDown();
        // The button state lives in a singleton, so a button left down would act in the next test.
        SetMouse(false, false);
    }

    // Writes the button state directly. It holds until the next call, so a click lasts as many
    // steps as the test leaves it down.
    static void SetMouse(bool left, bool right)
    {
        InputManager* input = InputManager::GetInstance();
        input->mLeftDown = left;
        input->mRightDown = right;
    }

    // Gives 0 for a script that is not ticked and 2 or more for one listed twice, which a mere
    // search would miss.
    static int TimesTicked(const Animator* script)
    {
        const std::list<Animator*>& list = AnimatorMGR::GetInstance()->mTickedList;
        return static_cast<int>(std::count(list.begin(), list.end(), script));
    }

    static int TagCount(const ZGameObject& object, const std::string& tag)
    {
        return static_cast<int>(std::count(object.mTags.begin(), object.mTags.end(), tag));
    }

    // Sets only the local position and does not refresh the world transform. A null parent means
    // the space itself.
    ZGameObject* MakeObject(const std::string& name, float x, float y,
                            ZGameObject* parent = nullptr)
    {
        ZGameObject* object = ChildOf(parent != nullptr ? parent : mSpace, name);
        object->mTransform->mLocal.positionX = x;
        object->mTransform->mLocal.positionY = y;
        return object;
    }

    static RigidBody* AddBody(ZGameObject* object)
    {
        return static_cast<RigidBody*>(
            object->AddComponent(Factory::GetInstance()->CreateComponent("RigidBody")));
    }

    // Nothing checks the cast, so the name must be the one T is registered under.
    template <class T> static T* AddScript(ZGameObject* object, const char* name)
    {
        return static_cast<T*>(object->AddComponent(Factory::GetInstance()->CreateComponent(name)));
    }

    static Vec2 LocalPosition(const ZGameObject& object)
    {
        return {object.mTransform->mLocal.positionX, object.mTransform->mLocal.positionY};
    }

    // A hooked body at (x, y) with its script.
    HookScript* MakeHooked(float x, float y)
    {
        // The body is added before the script. Each call overwrites mHooked and mBody, so they
        // refer to the latest hooked object.
        mHooked = MakeObject("Hooked", x, y);
        mBody = AddBody(mHooked);
        return AddScript<HookScript>(mHooked, "HookScript");
    }

    Space* mSpace = nullptr;
    ZGameObject* mHooked = nullptr;
    RigidBody* mBody = nullptr;
};
} // namespace

// ---- HookScript ---------------------------------------------------------------------

TEST_F(HookBoxScriptsTest, AHookScriptIsTickedFromItsCreationAndListedOnce)
{
    // Made without an object, the script is already on the ticked list, so it must cope with steps
    // before it has an owner. Attaching it later must not list it a second time.
    std::unique_ptr<IComp> made = Factory::GetInstance()->CreateComponent("HookScript");
    auto* hook = static_cast<HookScript*>(made.get());
    EXPECT_EQ(TimesTicked(hook), 1);
    EXPECT_EQ(hook->mOwner, nullptr);
    SetMouse(true, false);
    AnimatorMGR::GetInstance()->Update(); // no owner: nothing to pull

    ZGameObject* object = MakeObject("Hooked", 0.0f, 0.0f);
    // The tag is there beforehand, so attaching must not leave a second copy.
    object->mTags.push_back("PLAYER");
    object->AddComponent(std::move(made));
    EXPECT_EQ(TimesTicked(hook), 1);
    EXPECT_EQ(TagCount(*object, "PLAYER"), 1);
    // The button is still down, but the only step so far ran without an owner and so started
    // nothing.
    EXPECT_FALSE(hook->Pulling);

    // Freed while listed, it leaves the list.
    object->RemoveComponent(hook).reset();
    EXPECT_EQ(TimesTicked(hook), 0);
}

// Follows one pull from click to end. The hook is at x = 3 and the pull speed is 10, so each
// pulled step must leave the velocity at exactly (10, 0), whatever it was before.
TEST_F(HookBoxScriptsTest, AClickPullsTheBodyStraightAtTheHookUntilAStepBeginsWithinHalfAUnit)
{
    MakeObject("HOOK", 3.0f, 0.0f);
    HookScript* hook = MakeHooked(0.0f, 0.0f);

    SetMouse(true, false); // the click's step
    hook->Update();
    EXPECT_TRUE(hook->Pulling);
    EXPECT_FLOAT_EQ(mBody->mVelocity.x, 10.0f);
    EXPECT_FLOAT_EQ(mBody->mVelocity.y, 0.0f);

    // Released after a single step: the pull goes on without the button.
    SetMouse(false, false);
    // Distances of 2, 1 and 0.6 from the hook, all beyond 0.5, so the pull continues.
    for (const float x : {1.0f, 2.0f, 2.4f})
    {
        SCOPED_TRACE(x);
        mHooked->mTransform->mLocal.positionX = x;
        mBody->mVelocity = {0.0f, -5.0f}; // what gravity would have made of it
        hook->Update();
        EXPECT_TRUE(hook->Pulling);
        EXPECT_FLOAT_EQ(mBody->mVelocity.x, 10.0f);
        EXPECT_FLOAT_EQ(mBody->mVelocity.y, 0.0f);
    }

    // Within 0.5: this step still pulls, and ends the pull.
    mHooked->mTransform->mLocal.positionX = 2.75f;
    mBody->mVelocity = {0.0f, -5.0f};
    hook->Update();
    EXPECT_FALSE(hook->Pulling);
    EXPECT_FLOAT_EQ(mBody->mVelocity.x, 10.0f);

    // One step later the pull is over, and the script leaves the velocity as it finds it.
    mBody->mVelocity = {0.0f, -5.0f};
    hook->Update();
    EXPECT_FLOAT_EQ(mBody->mVelocity.x, 0.0f);
    EXPECT_FLOAT_EQ(mBody->mVelocity.y, -5.0f);
}

TEST_F(HookBoxScriptsTest, ThePullPointsAtTheHookAndLeavesTheVelocityOnTopOfIt)
{
    ZGameObject* hookObject = MakeObject("HOOK", 3.0f, 4.0f);
    HookScript* hook = MakeHooked(0.0f, 0.0f);
    SetMouse(true, false);
    // The hook is 5 units away, so the direction is (0.6, 0.8), and ten times that is (6, 8).
    hook->Update();
    EXPECT_FLOAT_EQ(mBody->mVelocity.x, 6.0f);
    EXPECT_FLOAT_EQ(mBody->mVelocity.y, 8.0f);

    // Exactly on the hook there is no direction: the velocity stays.
    hookObject->mTransform->mLocal.positionX = 0.0f;
    hookObject->mTransform->mLocal.positionY = 0.0f;
    SetMouse(false, false);
    // Any value but zero will do, to show that the velocity is neither cleared nor turned into an
    // invalid number by a division by zero length.
    mBody->mVelocity = {1.0f, 2.0f};
    hook->Update();
    // A distance of zero is within 0.5, so the pull still ends.
    EXPECT_FALSE(hook->Pulling);
    EXPECT_FLOAT_EQ(mBody->mVelocity.x, 1.0f);
    EXPECT_FLOAT_EQ(mBody->mVelocity.y, 2.0f);
}

// The whip follows the hooked object only while no pull is running. It starts at (9, 9), away from
// both the hook and the object, so that a move can be told from none.
TEST_F(HookBoxScriptsTest, WithoutAPullTheWhipStaysOnTheHookedObject)
{
    MakeObject("HOOK", 3.0f, 0.0f);
    ZGameObject* whip = MakeObject("WHIP", 9.0f, 9.0f);
    HookScript* hook = MakeHooked(-2.0f, 1.5f);
    hook->Update();
    EXPECT_FLOAT_EQ(LocalPosition(*whip).x, -2.0f);
    EXPECT_FLOAT_EQ(LocalPosition(*whip).y, 1.5f);
    EXPECT_FLOAT_EQ(mBody->mVelocity.x, 0.0f);

    // While pulling it is left where it is.
    whip->mTransform->mLocal.positionX = 9.0f;
    SetMouse(true, false);
    hook->Update();
    EXPECT_FLOAT_EQ(LocalPosition(*whip).x, 9.0f);
}

// The hook must be a direct child of the space and match in full: no hook at all, a longer name,
// another case and a nested "HOOK" all fail. Without it the whole step is skipped, so the whip is
// not placed either, even though no pull is running.
TEST_F(HookBoxScriptsTest, WithoutAHookOfThatExactNameInTheSpaceNothingHappens)
{
    const struct
    {
        const char* name;
        bool nested; // below another object rather than a child of the space
    } cases[] = {{nullptr, false}, {"HOOK_1", false}, {"hook", false}, {"HOOK", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name != nullptr ? c.name : "none");
        if (c.name != nullptr)
            MakeObject(c.name, 3.0f, 0.0f, c.nested ? MakeObject("Holder", 0.0f, 0.0f) : nullptr);
        ZGameObject* whip = MakeObject("WHIP", 9.0f, 9.0f);
        HookScript* hook = MakeHooked(0.0f, 0.0f);
        SetMouse(true, false);
        hook->Update();
        EXPECT_FALSE(hook->Pulling);
        EXPECT_FLOAT_EQ(mBody->mVelocity.x, 0.0f);
        EXPECT_FLOAT_EQ(LocalPosition(*whip).x, 9.0f);
        // Drops this case's objects so that the next one does not meet an earlier hook or whip.
        Reset();
        mSpace = NewSpace("Main");
    }
}

// The hook and the whip are both present, so the missing body is what stops the click as well as
// the placing of the whip.
TEST_F(HookBoxScriptsTest, WithoutABodyTheHookScriptDoesNothing)
{
    MakeObject("HOOK", 3.0f, 0.0f);
    ZGameObject* whip = MakeObject("WHIP", 9.0f, 9.0f);
    ZGameObject* object = MakeObject("Hooked", 0.0f, 0.0f);
    auto* hook = AddScript<HookScript>(object, "HookScript");
    SetMouse(true, false);
    hook->Update();
    EXPECT_FALSE(hook->Pulling);
    SetMouse(false, false);
    hook->Update();
    EXPECT_FLOAT_EQ(LocalPosition(*whip).x, 9.0f);
}

// ---- KutxillaScript -----------------------------------------------------------------

TEST_F(HookBoxScriptsTest, TheBoxTakesThePlayersPositionEveryStep)
{
    ZGameObject* box = MakeObject("Box", 5.0f, 5.0f);
    // Set beforehand, so attaching the script must leave just the one.
    box->mTags.push_back("KUTXILA");
    auto* script = AddScript<KutxillaScript>(box, "KutxillaScript");
    EXPECT_EQ(TagCount(*box, "KUTXILA"), 1);
    EXPECT_EQ(TimesTicked(script), 1);

    // No player yet: the box stays.
    AnimatorMGR::GetInstance()->Update();
    EXPECT_EQ(script->Player, nullptr);
    EXPECT_FLOAT_EQ(LocalPosition(*box).x, 5.0f);

    // The player is found below another object too.
    ZGameObject* holder = MakeObject("Holder", 100.0f, 0.0f);
    ZGameObject* player = MakeObject("player", -3.0f, 2.0f, holder);
    // The tag is what makes it the player: clearing the tags further down is enough to lose it
    // again, with the object still in place.
    player->mTags.push_back("Player");
    for (const float x : {-3.0f, 4.5f})
    {
        player->mTransform->mLocal.positionX = x;
        AnimatorMGR::GetInstance()->Update();
        EXPECT_EQ(script->Player, player);
        EXPECT_FLOAT_EQ(LocalPosition(*box).x, x);
        EXPECT_FLOAT_EQ(LocalPosition(*box).y, 2.0f);
    }

    // Once it is gone, the box forgets it and stays where it was.
    player->mTags.clear();
    // The search is repeated each step, so a single one is enough for the box to drop its pointer.
    AnimatorMGR::GetInstance()->Update();
    EXPECT_EQ(script->Player, nullptr);
    // The last position copied, from the second round of the loop.
    EXPECT_FLOAT_EQ(LocalPosition(*box).x, 4.5f);
}

// ---- WoodScript ---------------------------------------------------------------------

TEST_F(HookBoxScriptsTest, WoodOnlyTagsItsObjectOnceAndIsNeverTicked)
{
    ZGameObject* wood = MakeObject("Wood", 1.0f, 1.0f);
    auto* script = AddScript<WoodScript>(wood, "WoodScript");
    // Compares the whole list, so any other tag would fail as well.
    EXPECT_EQ(wood->mTags, (std::vector<std::string>{"WOOD"}));
    EXPECT_EQ(TimesTicked(script), 0);
    // A second run must find the tag and not add another.
    script->Initialize();
    EXPECT_EQ(TagCount(*wood, "WOOD"), 1);
}

// ---- GamePlayTest -------------------------------------------------------------------

TEST_F(HookBoxScriptsTest, APhysicsTestIsTickedFromItsCreationAndDoesNothingWithoutAnOwner)
{
    // Same life as the hook script: listed when made, not listed again when attached, and gone
    // from the list when freed.
    std::unique_ptr<IComp> made = Factory::GetInstance()->CreateComponent("GamePlayTest");
    auto* test = static_cast<GamePlayTest*>(made.get());
    EXPECT_EQ(TimesTicked(test), 1);
    SetMouse(false, true);
    AnimatorMGR::GetInstance()->Update(); // must not reach for an owner

    ZGameObject* object = MakeObject("Pushed", 0.0f, 0.0f);
    RigidBody* body = AddBody(object);
    object->AddComponent(std::move(made));
    EXPECT_EQ(TimesTicked(test), 1);
    AnimatorMGR::GetInstance()->Update();
    // The right button has been down since before the script had an owner, so the first step with
    // a body pushes it.
    EXPECT_FLOAT_EQ(body->mVelocity.x, -10.0f);

    // Removing hands ownership back, so the component is freed by the reset that follows and not
    // by the object.
    made = object->RemoveComponent(test);
    made.reset();
    EXPECT_EQ(TimesTicked(test), 0);
}

// Goes through all four button states. A push replaces the whole velocity with (-10, 0) instead of
// adding to it; otherwise both parts stay as they were.
TEST_F(HookBoxScriptsTest, OnlyTheRightButtonAloneSetsThePhysicsTestsBodyMoving)
{
    const struct
    {
        bool left;
        bool right;
        bool pushes;
    } cases[] = {
        {false, true, true}, {true, true, false}, {true, false, false}, {false, false, false}};
    ZGameObject* object = MakeObject("Pushed", 0.0f, 0.0f);
    RigidBody* body = AddBody(object);
    auto* test = AddScript<GamePlayTest>(object, "GamePlayTest");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "left " << c.left << ", right " << c.right);
        // Set again for each case, or the push of the first would carry over. Neither part matches
        // a pushed value, so an unwanted push cannot go unseen.
        body->mVelocity = {2.0f, 3.0f};
        SetMouse(c.left, c.right);
        test->Update();
        EXPECT_FLOAT_EQ(body->mVelocity.x, c.pushes ? -10.0f : 2.0f);
        EXPECT_FLOAT_EQ(body->mVelocity.y, c.pushes ? 0.0f : 3.0f);
    }
}
