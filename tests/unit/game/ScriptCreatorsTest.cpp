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
const std::vector<std::string>& ScriptNames()
{
    static const std::vector<std::string> names = {
        "MaskScript",     "TargetComp",       "FloorComp",     "Aiming",       "Movement",
        "MovementStates", "TargetHighligher", "LightFeedback", "MaskFeedback",
    };
    return names;
}

// A level of one space holding one object per script name, each carrying
// only that script ("grabable" is the one key any of them reads).
json LevelOfScripts()
{
    json children = json::array();
    for (const std::string& name : ScriptNames())
        children.push_back({{".Obj:", nullptr},
                            {".name", name + "Object"},
                            {"Position", {{"x", 0}, {"y", 0}}},
                            {"Scale", {{"x", 1}, {"y", 1}}},
                            {"Orientation", 0},
                            {"Z-Order", 0},
                            {"comps", {{{".type", name}, {"grabable", false}}}},
                            {"children", nullptr}});
    json space = {{".name", "Main"},
                  {"Position", {{"x", 0}, {"y", 0}}},
                  {"Scale", {{"x", 1}, {"y", 1}}},
                  {"Orientation", 0},
                  {"Z-Order", 0},
                  {"comps", json::array()},
                  {"children", std::move(children)}};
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

TEST_F(ScriptCreatorsTest, EachScriptNameMakesItsOwnClassUnderAnimator)
{
    for (const std::string& name : ScriptNames())
    {
        SCOPED_TRACE(name);
        std::unique_ptr<IComp> script = Factory::GetInstance()->CreateComponent(name.c_str());
        ASSERT_NE(script, nullptr);
        EXPECT_EQ(script->GetType()->name, name);
        ASSERT_NE(script->GetType()->parent, nullptr);
        EXPECT_EQ(script->GetType()->parent->name, "Animator");
        EXPECT_EQ(script->mOwner, nullptr);
        EXPECT_TRUE(script->mActive);
        EXPECT_TRUE(static_cast<Animator*>(script.get())->mStateMachines.empty());
    }
}

TEST_F(ScriptCreatorsTest, AimingIsCreatedWithItsTwoCones)
{
    std::unique_ptr<IComp> script = Factory::GetInstance()->CreateComponent("Aiming");
    const auto* aiming = dynamic_cast<const Aiming*>(script.get());
    ASSERT_NE(aiming, nullptr);
    EXPECT_FLOAT_EQ(aiming->PadCone, 30.0f);
    EXPECT_FLOAT_EQ(aiming->KeyboardCone, 45.0f);
}

TEST_F(ScriptCreatorsTest, ALevelEntryOfEachNameLoadsThatScript)
{
    mScratch.Write("Data/Levels/Scripts.json", LevelOfScripts().dump(4));
    // Loading ends the frame: let the frame be over already.
    FrameRateController::GetInstance()->mFrameStart = GetTimeSeconds() - 1.0;
    gObjectManager.LoadLevel("Scripts.json");
    ASSERT_EQ(gObjectManager.mObjects.size(), 1u);
    const ZGameObject* space = gObjectManager.mObjects.front();
    ASSERT_EQ(space->mChildren.size(), ScriptNames().size());
    for (std::size_t i = 0; i < ScriptNames().size(); ++i)
    {
        const std::string& name = ScriptNames()[i];
        SCOPED_TRACE(name);
        const IComp* script = space->mChildren[i]->FindComponent(name.c_str());
        ASSERT_NE(script, nullptr);
        EXPECT_EQ(script->mOwner, space->mChildren[i]);
    }
    gObjectManager.DestroyAll();
    // Movement opened the controller subsystem once more.
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

TEST_F(ScriptCreatorsTest, NamesAreExactAndCaseSensitive)
{
    for (const char* name : {"maskscript", "Targethighligher", "TargetHighlighter", "Movement "})
        EXPECT_EQ(Factory::GetInstance()->CreateComponent(name), nullptr) << name;
}
