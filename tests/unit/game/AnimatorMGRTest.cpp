/*
 * Drives the script manager's two lists, the ticked list walked by Update and the always list
 * walked by TickAlways, and compares the calls made with an exact text log. Test scripts append
 * "tick", "update" and "freed" lines to one shared log, which TakeLog empties, so a test drains it
 * after set-up and again after each pass it checks. Scripts can also carry an action that
 * destroys, removes or spawns objects in the middle of a walk, and the log then shows which
 * scripts the walk still reached. The manager is a singleton whose lists outlive a test, so the
 * fixture clears them on both sides.
 */
#include "game/AnimatorMGR.h"

#include "core/ZGameObject.h"
#include "game/Animator.h"
#include "support/WorldFixture.h"

#include <functional>
#include <list>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

using nlohmann::json;

namespace
{
using Log = std::vector<std::string>;

Log& ScriptLog()
{
    static Log log;
    return log;
}

// The log since the last call.
Log TakeLog()
{
    Log taken;
    // Swapping with an empty vector hands the lines over and empties the shared log in one step,
    // so a second call straight after returns nothing.
    taken.swap(ScriptLog());
    return taken;
}
} // namespace

// The test scripts live outside the anonymous namespace so that their records
// carry the bare names.

// Logs "tick X" and "update X", then runs its action. The action may free the
// script, so nothing touches it afterwards.
struct LogScript : Animator
{
    ZENTRIK_TYPE(LogScript, Animator)

    ~LogScript() override { ScriptLog().push_back("freed " + mLabel); }

    bool Tick() override
    {
        ScriptLog().push_back("tick " + mLabel);
        Update();
        if (mOnTick)
        {
            // Runs a copy: the action may free this script or reset mOnTick, and either would
            // destroy the function object while it is still executing.
            const std::function<void()> action = mOnTick;
            action();
        }
        // A constant, because the script may already be gone and no member can be read here.
        return true;
    }
    void Update() override
    {
        ScriptLog().push_back("update " + mLabel);
        Animator::Update();
    }
    void FromJson(const json& in) override { mLabel = in.at("Label").get<std::string>(); }

    // Read by the destructor too, so it must be set before the script is freed for the "freed"
    // line to name it.
    std::string mLabel;
    // Empty means no action. It runs after both log lines, so whatever it frees is logged after
    // this script's "update".
    std::function<void()> mOnTick;
};

// Joins the always list, as the pause-proof scripts do.
struct AlwaysScript : LogScript
{
    // Initialize and Shutdown replace the defaults without calling them, so the script sits in the
    // always list and not in the ticked one.
    ZENTRIK_TYPE(AlwaysScript, LogScript)

    void Initialize() override { AnimatorMGR::GetInstance()->AddAlways(this); }
    void Shutdown() override { AnimatorMGR::GetInstance()->RemoveAlways(this); }
    void Update() override
    {
        LogScript::Update();
        if (mOnTick)
        {
            // The action starts from Update here because the always walk does not call Tick. It is
            // copied for the same reason as in LogScript::Tick.
            const std::function<void()> action = mOnTick;
            action();
        }
    }
};

// Registers nowhere.
struct SilentScript : LogScript
{
    // Skipping the default Initialize keeps the script alive on its object but unlisted, which
    // shows that a pass walks the list and not the objects' components.
    ZENTRIK_TYPE(SilentScript, LogScript)

    void Initialize() override {}
};

namespace
{
class AnimatorMGRTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        // Only the types named in level text need a creator; AlwaysScript is built directly in
        // C++.
        RegisterCreator<LogScript>(*Factory::GetInstance());
        RegisterCreator<SilentScript>(*Factory::GetInstance());
        ClearLists();
        // Drops lines written since the previous test's last check, such as "freed" from scripts
        // that went out of scope.
        TakeLog();
    }
    void TearDown() override
    {
        // Comes first because the checks below only hold once the world is gone.
        WorldFixture::TearDown();
        // Destroying the world shut every script down.
        EXPECT_TRUE(Manager().mTickedList.empty());
        EXPECT_TRUE(Manager().mAlwaysList.empty());
        // A failed EXPECT does not stop the function, so stale pointers are still dropped before
        // the next test.
        ClearLists();
    }

    static AnimatorMGR& Manager() { return *AnimatorMGR::GetInstance(); }
    static void ClearLists()
    {
        Manager().mTickedList.clear();
        Manager().mAlwaysList.clear();
    }

    // A top-level object carrying one script of type T labelled `label`.
    template <class T = LogScript> T* Scripted(const std::string& label)
    {
        auto* object = new ZGameObject();
        gObjectManager.AddTopLevel(object, label);
        auto script = std::make_unique<T>();
        // The label goes in before AddComponent, which takes ownership and initialises the script.
        // The returned pointer does not own it and dangles once the object is destroyed.
        script->mLabel = label;
        return static_cast<T*>(object->AddComponent(std::move(script)));
    }

    // The comparison covers order and repeats. Passing the braces through a call also keeps their
    // commas from splitting the EXPECT_EQ macro's arguments.
    static std::list<Animator*> Listed(std::initializer_list<Animator*> scripts)
    {
        return std::list<Animator*>(scripts);
    }
};

// A level with one space whose children carry a script each, in this order.
std::string LevelWithScripts(const std::vector<std::pair<std::string, std::string>>& scripts)
{
    auto tree = [](const std::string& name, json comps, json children)
    {
        return json{{".name", name},
                    {"Position", {{"x", 0}, {"y", 0}}},
                    {"Scale", {{"x", 1}, {"y", 1}}},
                    {"Orientation", 0},
                    {"Z-Order", 0},
                    {"comps", std::move(comps)},
                    {"children", std::move(children)}};
    };
    json children = json::array();
    for (const auto& [type, label] : scripts)
    {
        // The nested braces make an array with one object in it, such as [{".type": "LogScript",
        // "Label": "a"}]. The label doubles as the object's name.
        json child = tree(label, json::array({{{".type", type}, {"Label", label}}}), nullptr);
        child[".Obj:"] = nullptr;
        children.push_back(std::move(child));
    }
    return json{{"..Spaces", json::array({tree("Main", json::array(), children)})}}.dump();
}
} // namespace

// --- lists and order ------------------------------------------------------

TEST_F(AnimatorMGRTest, ScriptsTickInTheOrderTheLevelCreatedThemAndOnlyListedOnesRun)
{
    std::istringstream level(LevelWithScripts(
        {{"LogScript", "a"}, {"SilentScript", "quiet"}, {"LogScript", "b"}, {"LogScript", "c"}}));
    ASSERT_TRUE(gObjectManager.ReadLevel(level, "scripts.json"));
    TakeLog();

    // "quiet" was created second, yet the pass goes from a straight to b.
    Manager().Update();
    EXPECT_EQ(TakeLog(), (Log{"tick a", "update a", "tick b", "update b", "tick c", "update c"}));
    Manager().TickAlways();
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(AnimatorMGRTest, TheAlwaysListGetsUpdateNotTickAndTheTickedListIsLeftAlone)
{
    Scripted("ticked");
    Scripted<AlwaysScript>("x");
    Scripted<AlwaysScript>("y");
    TakeLog();

    Manager().TickAlways();
    EXPECT_EQ(TakeLog(), (Log{"update x", "update y"}));
    Manager().Update();
    EXPECT_EQ(TakeLog(), (Log{"tick ticked", "update ticked"}));
}

TEST_F(AnimatorMGRTest, RegisterNeverDuplicatesTheDefaultInitializeDoes)
{
    LogScript script;
    script.mLabel = "s";
    Manager().Register(&script);
    Manager().Register(&script);
    Manager().Register(nullptr);
    EXPECT_EQ(Manager().mTickedList, Listed({&script}));
    // Behaves like Register: the script is already listed, so the list keeps its single entry.
    script.RegisterSelf();
    EXPECT_EQ(Manager().mTickedList, Listed({&script}));

    // The default Initialize appends without looking for an existing entry, so the list grows from
    // one to two and a pass ticks the script twice.
    script.Initialize();
    EXPECT_EQ(Manager().mTickedList, Listed({&script, &script}));
    Manager().Update();
    EXPECT_EQ(TakeLog(), (Log{"tick s", "update s", "tick s", "update s"}));

    Manager().Unregister(nullptr);
    EXPECT_EQ(Manager().mTickedList.size(), 2u);
    // One Shutdown removes both entries, which also has to happen before the local script leaves
    // scope.
    script.Shutdown();
    EXPECT_TRUE(Manager().mTickedList.empty());
}

TEST_F(AnimatorMGRTest, RemoveAlwaysTakesEveryEntryAndNullsAreIgnored)
{
    AlwaysScript script;
    script.Initialize();
    script.Initialize();
    Manager().AddAlways(nullptr);
    EXPECT_EQ(Manager().mAlwaysList, Listed({&script, &script}));
    Manager().RemoveAlways(nullptr);
    script.Shutdown();
    EXPECT_TRUE(Manager().mAlwaysList.empty());
}

// --- changes during the walk --------------------------------------------

TEST_F(AnimatorMGRTest, AScriptDestroyedByAnEarlierOneIsNotTicked)
{
    LogScript* a = Scripted("a");
    LogScript* b = Scripted("b");
    LogScript* c = Scripted("c");
    // Runs while the walk stands on a with b next, so a next entry fetched before the tick would
    // lead to a freed script.
    a->mOnTick = [b] { gObjectManager.DestroyObject(b->mOwner); };
    TakeLog();

    Manager().Update();
    EXPECT_EQ(TakeLog(), (Log{"tick a", "update a", "freed b", "tick c", "update c"}));
    EXPECT_EQ(Manager().mTickedList, Listed({a, c}));
}

TEST_F(AnimatorMGRTest, AScriptThatDestroysItsOwnObjectLeavesTheRestOfThePassIntact)
{
    LogScript* a = Scripted("a");
    LogScript* b = Scripted("b");
    LogScript* c = Scripted("c");
    // The object is freed at once, inside b's own tick: "freed b" is logged before "tick c".
    b->mOnTick = [b] { gObjectManager.DestroyObject(b->mOwner); };
    TakeLog();

    Manager().Update();
    EXPECT_EQ(TakeLog(),
              (Log{"tick a", "update a", "tick b", "update b", "freed b", "tick c", "update c"}));
    Manager().Update();
    EXPECT_EQ(TakeLog(), (Log{"tick a", "update a", "tick c", "update c"}));
    EXPECT_EQ(Manager().mTickedList, Listed({a, c}));
}

TEST_F(AnimatorMGRTest, AScriptRemovedBehindTheWalkIsGoneFromTheNextPass)
{
    LogScript* a = Scripted("a");
    Scripted("b");
    LogScript* c = Scripted("c");
    c->mOnTick = [a, c]
    {
        // Cleared first so that the second pass does not use the dangling a. The captures stay
        // valid because Tick runs a copy of the function.
        c->mOnTick = nullptr;
        gObjectManager.DestroyObject(a->mOwner);
    };
    TakeLog();

    Manager().Update();
    EXPECT_EQ(TakeLog(),
              (Log{"tick a", "update a", "tick b", "update b", "tick c", "update c", "freed a"}));
    Manager().Update();
    EXPECT_EQ(TakeLog(), (Log{"tick b", "update b", "tick c", "update c"}));
}

TEST_F(AnimatorMGRTest, AComponentRemovedMidWalkIsNotTickedAndStaysAlive)
{
    LogScript* a = Scripted("a");
    LogScript* b = Scripted("b");
    std::unique_ptr<IComp> removed;
    // The editor's removal: out of the object, then shut down; the caller
    // keeps the component.
    a->mOnTick = [b, &removed]
    {
        // Ownership moves to the local pointer, so no "freed b" is logged. Shutdown is what takes
        // b off the list.
        removed = b->mOwner->RemoveComponent(b);
        b->Shutdown();
    };
    TakeLog();

    Manager().Update();
    EXPECT_EQ(TakeLog(), (Log{"tick a", "update a"}));
    ASSERT_EQ(removed.get(), b);
    EXPECT_EQ(Manager().mTickedList, Listed({a}));
}

TEST_F(AnimatorMGRTest, AScriptAppendedMidWalkTicksLaterInTheSamePass)
{
    LogScript* a = Scripted("a");
    Scripted("b");
    a->mOnTick = [this, a]
    {
        // Limits the spawning to one script, which is why both passes log the same six lines.
        a->mOnTick = nullptr;
        Scripted("spawned");
    };
    TakeLog();

    Manager().Update();
    EXPECT_EQ(TakeLog(),
              (Log{"tick a", "update a", "tick b", "update b", "tick spawned", "update spawned"}));
    Manager().Update();
    EXPECT_EQ(TakeLog(),
              (Log{"tick a", "update a", "tick b", "update b", "tick spawned", "update spawned"}));
}

TEST_F(AnimatorMGRTest, ReplacingTheWholeWorldMidWalkTicksOnlyTheNewScripts)
{
    LogScript* a = Scripted("a");
    Scripted("b");
    a->mOnTick = [this]
    {
        // Removes the walk's current entry and the one after it. "new" is then the only entry, and
        // the same pass must still reach it.
        gObjectManager.DestroyAll();
        Scripted("new");
    };
    TakeLog();

    Manager().Update();
    // The world goes last object first; "a" is freed inside its own tick.
    EXPECT_EQ(TakeLog(),
              (Log{"tick a", "update a", "freed b", "freed a", "tick new", "update new"}));
    EXPECT_EQ(Manager().mTickedList.size(), 1u);
}

TEST_F(AnimatorMGRTest, AnAlwaysScriptRemovedDuringTheAlwaysWalkIsNotUpdated)
{
    AlwaysScript* x = Scripted<AlwaysScript>("x");
    AlwaysScript* y = Scripted<AlwaysScript>("y");
    Scripted<AlwaysScript>("z");
    // The always walk has to survive removals just as the ticked walk does; x and z remain.
    x->mOnTick = [y] { gObjectManager.DestroyObject(y->mOwner); };
    TakeLog();

    Manager().TickAlways();
    EXPECT_EQ(TakeLog(), (Log{"update x", "freed y", "update z"}));
    EXPECT_EQ(Manager().mAlwaysList.size(), 2u);
}

// --- ownership -------------------------------------------------------------

TEST_F(AnimatorMGRTest, TheManagersDestructorFreesNoScript)
{
    auto ticked = std::make_unique<LogScript>();
    auto always = std::make_unique<AlwaysScript>();
    ticked->mLabel = "ticked";
    always->mLabel = "always";
    {
        AnimatorMGR manager;
        manager.Register(ticked.get());
        // Pushed directly to get past Register's duplicate check: a destructor that freed its
        // entries would free this script twice.
        manager.mTickedList.push_back(ticked.get());
        manager.AddAlways(always.get());
    }
    EXPECT_TRUE(TakeLog().empty());
    ticked->Tick();
    EXPECT_EQ(TakeLog(), (Log{"tick ticked", "update ticked"}));
}

TEST_F(AnimatorMGRTest, AScriptFreedWithoutShutdownLeavesNoEntryBehind)
{
    auto script = std::make_unique<AlwaysScript>();
    // The qualified call bypasses AlwaysScript's override and reaches the default, so two calls
    // give two ticked entries. The plain call below adds the always entry.
    script->LogScript::Initialize();
    script->LogScript::Initialize();
    script->Initialize();
    ASSERT_EQ(Manager().mTickedList.size(), 2u);
    ASSERT_EQ(Manager().mAlwaysList.size(), 1u);

    // No Shutdown came before this, so destruction itself has to clear three entries across both
    // lists.
    script.reset();
    EXPECT_TRUE(Manager().mTickedList.empty());
    EXPECT_TRUE(Manager().mAlwaysList.empty());
    // These passes need no expectation: a leftover entry would make them call into a freed script.
    Manager().Update();
    Manager().TickAlways();
}

TEST_F(AnimatorMGRTest, InitializeMakesTheFactoryAndSucceeds)
{
    EXPECT_TRUE(Manager().Initialize());
    EXPECT_NE(Factory::GetInstance(), nullptr);
    // "Animator" is a parent name, never a component.
    EXPECT_EQ(Factory::GetInstance()->CreateComponent("Animator"), nullptr);
    EXPECT_EQ(Manager().GetType()->name, "AnimatorMGR");
    EXPECT_EQ(Manager().GetType()->parent->name, "ISystem");
}
