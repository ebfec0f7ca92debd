// The script types that AnimatorMGR::Initialize makes known to the Factory.
#include "core/FrameRateController.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "factory/Factory.h"
#include "game/Aiming.h"
#include "game/AnimatorMGR.h"
#include "support/WorldFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using nlohmann::json;

namespace
{
// Every script name AnimatorMGR registers so far, in registration order,
// with the record it lies under and the keys its reader needs.
struct ScriptType
{
    // The name serves three ends: creating the component, comparing its type record and building
    // its level entry.
    std::string name;
    // Empty when the type's record has no parent.
    std::string parent;
    // These are copied into the script's level entry. A type whose reader needs nothing has an
    // empty object.
    json keys;
};

// The table is built on the first call and then shared, so every test sees the same rows. Their
// order counts: the level is written in this order, and the loading test matches its children to
// the rows by index.
const std::vector<ScriptType>& ScriptTypes()
{
    // Fader and the four types below it, Logo, Warper, AntiLogo and Fad, share these keys, so one
    // value serves all five rows. Its times rise from fade in to fade out.
    const json times = {{"Fade begin", 1.0},
                        {"FadeInEnd", 2.0},
                        {"FadeOutBegin", 2.5},
                        {"FadeOutEnd", 3.5},
                        {"lvl", "Next.json"}};
    static const std::vector<ScriptType> types = {
        {"MaskScript", "Animator", {{"grabable", false}}},
        {"TargetComp", "Animator", json::object()},
        {"FloorComp", "Animator", json::object()},
        {"LightScript", "Animator", {{"radius", 10.0}}},
        {"Aiming", "Animator", json::object()},
        {"GamePlayTest", "Animator", json::object()},
        {"HookScript", "Animator", json::object()},
        {"Movement", "Animator", json::object()},
        {"CameraMovement", "Animator", {{"RegionArray", json::array()}}},
        {"EnemyBehavior", "Animator", {{"Helmet", false}, {"ConeRange", 10.0}}},
        {"KutxillaScript", "Animator", json::object()},
        {"WoodScript", "Animator", json::object()},
        {"WaterScript", "Animator", json::object()},
        {"WallTrigger", "Animator", {{"Archtype", ""}}},
        {"Parallax", "Animator", json::object()},
        {"ChangeDirMove", "Animator", {{"Speed", 1.0}, {"MaxTime", 2.0}, {"Dir", 1}}},
        {"Path2D", "Animator", {{"PingPong", true}, {"PointArray", nullptr}}},
        {"MovementStates", "Animator", json::object()},
        {"Door", "Animator", json::object()},
        {"Checkpoint", "Animator", json::object()},
        {"Fader", "Animator", times},
        {"Logo", "Fader", times},
        {"Warper", "Logo", times},
        {"TargetHighligher", "Animator", json::object()},
        {"AntiLogo", "Logo", times},
        {"Fad", "AntiLogo", times},
        {"LightFeedback", "Animator", json::object()},
        {"OptComp", "Animator", json::object()},
        {"MenuComp", "Animator", json::object()},
        {"ResumeGame", "OptComp", json::object()},
        {"RestartComp", "OptComp", json::object()},
        {"ReturnMenu", "OptComp", json::object()},
        {"ExitComp", "OptComp", json::object()},
        {"Purple3", "OptComp", json::object()},
        {"Purple4", "OptComp", json::object()},
        {"MaskFeedback", "Animator", json::object()},
        {"AltarComp", "Animator", json::object()},
        {"Skipper", "Animator", json::object()},
        {"OptionsMenuComp", "Animator", json::object()},
        // Registered before ProBut, SoundSlider makes "ProBut" a record of
        // its own, with no parent.
        {"SoundSlider", "ProBut", {{"axisy", false}, {"Music", true}}},
        {"Purple", "OptComp", json::object()},
        {"Purple2", "OptComp", json::object()},
        {"StartGame", "OptComp", json::object()},
        {"OptionsButton", "OptComp", json::object()},
        {"Credits", "OptComp", json::object()},
        {"ProBut", "", {{"axisy", false}}},
        {"ResolutionChanger", "OptComp", {{"x", 1280}, {"y", 720}}},
        {"FullScreen", "OptComp", {{"on", true}}},
        {"Tentacle", "Animator", {{"lerp delay", 0.25}}},
        {"Darkness", "Animator", json::object()},
        {"PressA", "Animator", json::object()},
        {"BackToMenuCred", "Animator", json::object()},
        {"QuitMenu", "OptionsMenuComp", json::object()},
        {"YesButton", "OptComp", json::object()},
        {"NoButton", "OptComp", json::object()},
        {"ReturningMenu", "OptionsMenuComp", json::object()},
        {"ReturningNoButton", "OptComp", json::object()},
        {"Purple5", "OptComp", json::object()},
        {"ReturningYesButton", "OptComp", json::object()},
        {"VsyncOnOff", "OptComp", {{"On", 1}}},
        {"HowToPlay", "OptComp", json::object()},
        {"HowToPlayImage", "OptComp", json::object()},
    };
    return types;
}

// A level of one space holding one object per script name, each carrying
// only that script ("grabable" is the one key any of them reads).
json LevelOfScripts()
{
    json children = json::array();
    for (const ScriptType& type : ScriptTypes())
    {
        // Works on a copy, so adding the type name leaves the shared table as it was. The reader's
        // keys and the type name end up side by side in one entry.
        json comp = type.keys;
        comp[".type"] = type.name;
        // The objects are named after their script, as in "DoorObject", and hold exactly one
        // component each, so a script found on a child can only have come from that child's entry.
        children.push_back({{".Obj:", nullptr},
                            {".name", type.name + "Object"},
                            {"Position", {{"x", 0}, {"y", 0}}},
                            {"Scale", {{"x", 1}, {"y", 1}}},
                            {"Orientation", 0},
                            {"Z-Order", 0},
                            {"comps", json::array({comp})},
                            {"children", nullptr}});
    }
    // The space has the same transform keys as its children and no components, so nothing but the
    // listed scripts is loaded.
    json space = {{".name", "Main"},
                  {"Position", {{"x", 0}, {"y", 0}}},
                  {"Scale", {{"x", 1}, {"y", 1}}},
                  {"Orientation", 0},
                  {"Z-Order", 0},
                  {"comps", json::array()},
                  {"children", std::move(children)}};
    // The inner braces make an array with the one space in it, which is the form the level reader
    // takes spaces in.
    return {{"..Spaces", {std::move(space)}}};
}

class ScriptCreatorsTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        // The first registration of a name wins, so running it again in
        // every test is harmless.
        AnimatorMGR::GetInstance()->Initialize();
    }
};
} // namespace

// Creates every listed type straight from the Factory, with no object or level around it, and
// checks its type record and its starting state.
TEST_F(ScriptCreatorsTest, EachScriptNameMakesItsOwnClassUnderItsBase)
{
    for (const ScriptType& type : ScriptTypes())
    {
        SCOPED_TRACE(type.name);
        // CreateComponent hands over ownership, so each script is destroyed at the end of its pass
        // without ever being attached.
        std::unique_ptr<IComp> script = Factory::GetInstance()->CreateComponent(type.name.c_str());
        ASSERT_NE(script, nullptr);
        EXPECT_EQ(script->GetType()->name, type.name);
        // A null parent is turned into an empty string so that it can be compared with the table.
        // This is what the ProBut row relies on, while SoundSlider must report ProBut as its
        // parent.
        const TypeRecord* parent = script->GetType()->parent;
        EXPECT_EQ(parent != nullptr ? parent->name : std::string(), type.parent);
        // No object has taken the script yet, so it has no owner, although it already counts as
        // active.
        EXPECT_EQ(script->mOwner, nullptr);
        EXPECT_TRUE(script->mActive);
        // The cast is unchecked and relies on every listed class deriving from Animator in C++.
        // That includes ProBut, whose type record names no parent.
        EXPECT_TRUE(static_cast<Animator*>(script.get())->mStateMachines.empty());
    }
}

TEST_F(ScriptCreatorsTest, AimingIsCreatedWithItsTwoCones)
{
    std::unique_ptr<IComp> script = Factory::GetInstance()->CreateComponent("Aiming");
    // The dynamic cast tests the real C++ class, where the type record only gives a name. On the
    // wrong class it yields null, and the ASSERT stops the test before the cones are read.
    const auto* aiming = dynamic_cast<const Aiming*>(script.get());
    ASSERT_NE(aiming, nullptr);
    EXPECT_FLOAT_EQ(aiming->PadCone, 30.0f);
    EXPECT_FLOAT_EQ(aiming->KeyboardCone, 45.0f);
}

TEST_F(ScriptCreatorsTest, ALevelEntryOfEachNameLoadsThatScript)
{
    // The file goes into the test's scratch folder under Data/Levels, while LoadLevel is given the
    // bare file name.
    mScratch.Write("Data/Levels/Scripts.json", LevelOfScripts().dump(4));
    // Loading ends the frame: let the frame be over already.
    FrameRateController::GetInstance()->mFrameStart = GetTimeSeconds() - 1.0;
    gObjectManager.LoadLevel("Scripts.json");
    // The level has a single space, and front() must not be called on an empty list, so the count
    // is asserted first.
    ASSERT_EQ(gObjectManager.mObjects.size(), 1u);
    const ZGameObject* space = gObjectManager.mObjects.front();
    // An equal count makes the index safe to use on both lists in the loop below.
    ASSERT_EQ(space->mChildren.size(), ScriptTypes().size());
    for (std::size_t i = 0; i < ScriptTypes().size(); ++i)
    {
        const std::string& name = ScriptTypes()[i].name;
        SCOPED_TRACE(name);
        // The child is searched by the name in the same row, so an entry loaded out of order or
        // under another type would give null here.
        const IComp* script = space->mChildren[i]->FindComponent(name.c_str());
        ASSERT_NE(script, nullptr);
        // Unlike a script fresh from the Factory, a loaded one belongs to the object that carries
        // it.
        EXPECT_EQ(script->mOwner, space->mChildren[i]);
    }
    // The scripts go before the controller subsystem is closed, so Movement is not left alive
    // without it.
    gObjectManager.DestroyAll();
    // Movement opened the controller subsystem once more.
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

TEST_F(ScriptCreatorsTest, NamesAreExactAndCaseSensitive)
{
    // Each name is a near miss: the wrong case twice, a spelling with a letter more than the
    // registered "TargetHighligher", and a trailing space. The Factory answers an unknown name
    // with null and does not throw.
    for (const char* name : {"maskscript", "Targethighligher", "TargetHighlighter", "Movement "})
        EXPECT_EQ(Factory::GetInstance()->CreateComponent(name), nullptr) << name;
}
