// The light script: its tags, its scale held at twice the radius while the
// game runs, and the radius in files, which a load keeps.
#include "game/LightScript.h"

#include "core/FrameRateController.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "factory/Factory.h"
#include "game/AnimatorMGR.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using nlohmann::json;

namespace
{
// Gives the tests an empty space and a factory that knows the script types.
class LightScriptTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        // Both creating "LightScript" by name and loading a level with one depend on this.
        AnimatorMGR::GetInstance()->Initialize(); // the script creators
        mSpace = NewSpace("Main");
    }

    // The object takes ownership. The cast is sound because AddComponent hands back the very
    // component it was given.
    LightScript* Attach(ZGameObject* object, std::unique_ptr<LightScript> script)
    {
        return static_cast<LightScript*>(object->AddComponent(std::move(script)));
    }

    // The owner's local scale is (size, size).
    static void ExpectScale(const ZGameObject* object, float size)
    {
        const Transform& local = object->mTransform->mLocal;
        // Exact comparison works because doubling a float adds no rounding.
        EXPECT_EQ(local.scaleX, size);
        EXPECT_EQ(local.scaleY, size);
    }

    Space* mSpace = nullptr;
};

// A level of one space holding one lamp with a LightScript of `radius`.
json LampLevel(const json& radius)
{
    // The radius comes in as json, so it reaches the level unchanged, whatever its type.
    json lamp = {{".Obj:", nullptr},
                 {".name", "Lamp"},
                 {"Position", {{"x", 4}, {"y", 2}}},
                 {"Scale", {{"x", 1}, {"y", 1}}},
                 {"Orientation", 0},
                 {"Z-Order", 0},
                 {"comps", json::array({{{".type", "LightScript"}, {"radius", radius}}})},
                 {"children", nullptr}};
    json space = {{".name", "Main"},
                  {"Position", {{"x", 0}, {"y", 0}}},
                  {"Scale", {{"x", 1}, {"y", 1}}},
                  {"Orientation", 0},
                  {"Z-Order", 0},
                  {"comps", json::array()},
                  {"children", json::array({lamp})}};
    return {{"..Spaces", {space}}};
}
} // namespace

TEST_F(LightScriptTest, ANewLightHasRadiusTenAndScaleTwenty)
{
    ZGameObject* lamp = ChildOf(mSpace, "Lamp");
    // The factory returns the base type, so the dynamic cast also checks that the name led to the
    // right class.
    auto* script = dynamic_cast<LightScript*>(
        lamp->AddComponent(Factory::GetInstance()->CreateComponent("LightScript")));
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->Radius, 10.0f);
    // Twice the default of 10, and without a step: the scale is set as soon as the light is added.
    ExpectScale(lamp, 20.0f);
}

TEST_F(LightScriptTest, TheOwnerIsTaggedOnceWithEachTag)
{
    struct Case
    {
        std::vector<std::string> before;
        std::vector<std::string> after;
    };
    // Order is compared too: tags already present keep their places, and missing ones are appended
    // with "IgnoreByRaycast" before "Light".
    const Case cases[] = {
        {{}, {"IgnoreByRaycast", "Light"}},
        {{"Light"}, {"Light", "IgnoreByRaycast"}},
        {{"IgnoreByRaycast", "Light"}, {"IgnoreByRaycast", "Light"}},
        {{"Switch", "Target"}, {"Switch", "Target", "IgnoreByRaycast", "Light"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.before));
        ZGameObject* lamp = ChildOf(mSpace, "Lamp");
        // Set before the script is added, since adding it is what completes the tags.
        lamp->mTags = c.before;
        LightScript* script = Attach(lamp, std::make_unique<LightScript>());
        EXPECT_EQ(lamp->mTags, c.after);
        // Initialised again (the editor's undo does so): still once each.
        script->Initialize();
        EXPECT_EQ(lamp->mTags, c.after);
    }
}

TEST_F(LightScriptTest, EveryGameStepPutsTheScaleBackToTwiceTheRadius)
{
    ZGameObject* lamp = ChildOf(mSpace, "Lamp");
    auto made = std::make_unique<LightScript>();
    // Set before attaching, so the first scale is already 2 x 3 = 6 and not the default 20.
    made->Radius = 3.0f;
    Attach(lamp, std::move(made));
    ExpectScale(lamp, 6.0f);

    // One axis is too small and the other too large, so the update has to write both and cannot
    // merely clamp.
    lamp->mTransform->mLocal.scaleX = 1.0f;
    lamp->mTransform->mLocal.scaleY = 40.0f;
    AnimatorMGR::GetInstance()->Update();
    ExpectScale(lamp, 6.0f);
}

// The radius a level saved lasts through its load, and so through the next
// save.
TEST_F(LightScriptTest, ALoadedLightKeepsTheRadiusOfItsFile)
{
    // 3.5 differs from the default of 10 and is exact in binary, so it survives the text file
    // without rounding.
    mScratch.Write("Data/Levels/Lamp.json", LampLevel(3.5).dump(4));
    // Loading ends the frame: let the frame be over already.
    FrameRateController::GetInstance()->mFrameStart = GetTimeSeconds() - 1.0;
    gObjectManager.LoadLevel("Lamp.json");
    // The loaded object gets a number after its name, so "Lamp" is found as "Lamp_1".
    ZGameObject* lamp = gObjectManager.FindByName("Lamp_1");
    ASSERT_NE(lamp, nullptr);
    const auto* script = static_cast<const LightScript*>(lamp->FindComponent("LightScript"));
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->Radius, 3.5f);
    // The scale follows the loaded radius, 2 x 3.5, and overrides the 1 x 1 written in the level.
    ExpectScale(lamp, 7.0f);

    json saved;
    script->ToJson(saved);
    // Comparing the whole object also shows that nothing but the radius is written.
    EXPECT_EQ(saved, (json{{"radius", 3.5}}));
    EXPECT_TRUE(saved.at("radius").is_number_float());
}

TEST_F(LightScriptTest, TheRadiusIsReadFromNumbersAndBooleansOnly)
{
    struct Case
    {
        json value;
        float radius;
    };
    // Booleans convert as numbers, true to 1 and false to 0.
    const Case cases[] = {{4, 4.0f}, {2.25, 2.25f}, {true, 1.0f}, {false, 0.0f}};
    for (const Case& c : cases)
    {
        // A fresh script per case, with no owner, so no value carries over from the case before.
        LightScript script;
        script.FromJson({{"radius", c.value}});
        EXPECT_EQ(script.Radius, c.radius) << c.value;
    }

    LightScript script;
    try
    {
        script.FromJson({{"radius", "big"}});
        // FAIL leaves the test at once, unlike ADD_FAILURE.
        FAIL() << "a string was read as a radius";
    }
    catch (const json::type_error& error)
    {
        // 302 is nlohmann's number for a value of the wrong type.
        EXPECT_EQ(error.id, 302);
        EXPECT_NE(std::string(error.what()).find("type must be number, but is string"),
                  std::string::npos);
    }
    // Without the key the read throws and does not keep the default of 10.
    EXPECT_THROW(script.FromJson(json::object()), json::out_of_range);
}
