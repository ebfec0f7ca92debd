// The light switch: its tags, the "Target" key, what Toggle flips on lamps
// of every make-up (a light object in the mask space or none yet, no
// Lighting, no sprite), and the arm's hit that switches a lamp off.
#include "game/LightSwitch.h"

#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "graphics/Camera.h"
#include "graphics/Lighting.h"
#include "graphics/Renderable.h"
#include "resourcemanager/ResourceManager.h"
#include "support/PlayerFixture.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

using nlohmann::json;

namespace
{
// Forgets the pictures a test failed to load (there is no GL here), so that
// later tests do not find them so.
class ForgetNewResources
{
public:
    ForgetNewResources()
    {
        for (const auto& [path, resource] : Resources().mResources)
            mBefore.insert(path);
    }
    ~ForgetNewResources()
    {
        std::erase_if(Resources().mResources,
                      [this](const auto& entry) { return !mBefore.contains(entry.first); });
    }
    ForgetNewResources(const ForgetNewResources&) = delete;
    ForgetNewResources& operator=(const ForgetNewResources&) = delete;

private:
    static ResourceManager& Resources() { return *ResourceManager::GetInstance(); }
    std::set<std::string> mBefore;
};

// How a lamp's light stands in the mask space when the switch is thrown.
enum class LightObject
{
    Made,         // made while the level loaded
    AwaitsRender, // added outside loading: made by the first Render
    NoMaskSpace,  // no camera in the space: never made
};

class LightSwitchTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        mLoadFinishedBefore = gObjectManager.mLoadFinished;
        gObjectManager.mLoadFinished = true;
    }
    void TearDown() override
    {
        WorldFixture::TearDown();
        gObjectManager.mLoadFinished = mLoadFinishedBefore;
    }

    // A space "Main", with its camera on its first child when `camera`.
    static Space* Main(bool camera)
    {
        Space* space = NewSpace("Main");
        if (camera)
            ChildOf(space, "Cam")->AddComponent(std::make_unique<Camera>());
        return space;
    }

    // A lamp as levels hold one: its sprite, its Lighting (when `lighting`)
    // and a LightSwitch, in that order.
    static ZGameObject* Lamp(ZGameObject* space, bool sprite, bool lighting, LightObject light)
    {
        ZGameObject* lamp = ChildOf(space, "Lamp");
        if (sprite)
            lamp->AddComponent(std::make_unique<Renderable>());
        if (lighting)
        {
            gObjectManager.mLoadFinished = light != LightObject::Made;
            lamp->AddComponent(std::make_unique<Lighting>());
            gObjectManager.mLoadFinished = true;
        }
        lamp->AddComponent(std::make_unique<LightSwitch>());
        return lamp;
    }

    static LightSwitch& SwitchOf(const ZGameObject& lamp)
    {
        return *static_cast<LightSwitch*>(lamp.FindComponent("LightSwitch"));
    }

    ForgetNewResources mForget;
    bool mLoadFinishedBefore = true;
};

// The three flags Toggle flips, as they stand; absent parts read as on.
struct Flags
{
    bool lighting = true;
    bool light = true; // the light's sprite in the mask space
    bool sprite = true;

    bool operator==(const Flags&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Flags& flags)
{
    return out << "{lighting " << flags.lighting << ", light " << flags.light << ", sprite "
               << flags.sprite << "}";
}

Flags FlagsOf(const ZGameObject& lamp)
{
    Flags flags;
    if (const auto* lighting = lamp.GetExactComponent<Lighting>())
    {
        flags.lighting = lighting->mActive;
        if (lighting->mLightRenderable != nullptr)
            flags.light = lighting->mLightRenderable->mActive;
    }
    if (const IComp* sprite = lamp.FindComponent("Renderable"))
        flags.sprite = sprite->mActive;
    return flags;
}
} // namespace

TEST_F(LightSwitchTest, ToggleInvertsEachFlagOfTheLampAndTwiceRestoresThem)
{
    struct Case
    {
        const char* what;
        bool sprite;
        bool lighting;
        LightObject light;
        Flags once; // after one Toggle
    };
    const Case cases[] = {
        {"sprite, Lighting and its light", true, true, LightObject::Made, {false, false, false}},
        {"Lighting and its light, no sprite", false, true, LightObject::Made, {false, false, true}},
        {"no Lighting", true, false, LightObject::Made, {true, true, false}},
        {"light object not made yet", true, true, LightObject::AwaitsRender, {false, true, false}},
        {"no mask space", true, true, LightObject::NoMaskSpace, {false, true, false}},
        {"neither Lighting nor sprite", false, false, LightObject::Made, {true, true, true}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ZGameObject* lamp =
            Lamp(Main(c.light != LightObject::NoMaskSpace), c.sprite, c.lighting, c.light);
        const auto* lighting = lamp->GetExactComponent<Lighting>();
        if (c.lighting)
        {
            EXPECT_EQ(lighting->mLightRenderable != nullptr, c.light == LightObject::Made);
        }

        SwitchOf(*lamp).Toggle();
        EXPECT_EQ(FlagsOf(*lamp), c.once);
        SwitchOf(*lamp).Toggle();
        EXPECT_EQ(FlagsOf(*lamp), Flags{});
        gObjectManager.DestroyAll();
    }
}

// A lamp switched off before its first Render gets no light object while it
// is off; switched on again, its light is made on.
TEST_F(LightSwitchTest, ALampSwitchedOffBeforeItsLightWasMadeGetsItLitWhenSwitchedOn)
{
    ZGameObject* lamp = Lamp(Main(true), true, true, LightObject::AwaitsRender);
    auto* lighting = lamp->GetExactComponent<Lighting>();
    SwitchOf(*lamp).Toggle();
    lighting->Render();
    EXPECT_EQ(lighting->mLightObject, nullptr);

    SwitchOf(*lamp).Toggle();
    lighting->Render();
    ASSERT_NE(lighting->mLightRenderable, nullptr);
    EXPECT_EQ(FlagsOf(*lamp), Flags{});
}

TEST_F(LightSwitchTest, TheOwnerIsTaggedSwitchAndTargetWhenAskedEachOnce)
{
    struct Case
    {
        bool target;
        std::vector<std::string> before;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {false, {}, {"Switch"}},
        {true, {}, {"Switch", "Target"}},
        {true, {"Target"}, {"Target", "Switch"}},
        {false, {"Switch", "Light"}, {"Switch", "Light"}},
        {true, {"Target", "Switch"}, {"Target", "Switch"}},
    };
    Space* space = Main(false);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.before) + (c.target ? " target" : ""));
        ZGameObject* lamp = ChildOf(space, "Lamp");
        lamp->mTags = c.before;
        auto made = std::make_unique<LightSwitch>();
        made->IsTarget = c.target;
        auto* lightSwitch = static_cast<LightSwitch*>(lamp->AddComponent(std::move(made)));
        EXPECT_EQ(lamp->mTags, c.after);
        // Initialised again (the editor's undo does so): still once each.
        lightSwitch->Initialize();
        EXPECT_EQ(lamp->mTags, c.after);
    }
}

TEST_F(LightSwitchTest, TargetIsABooleanInFiles)
{
    const LightSwitch fresh;
    EXPECT_FALSE(fresh.IsTarget);
    for (const bool target : {true, false})
    {
        LightSwitch script;
        script.FromJson({{"Target", target}});
        EXPECT_EQ(script.IsTarget, target);
        json saved;
        script.ToJson(saved);
        EXPECT_EQ(saved, (json{{"Target", target}}));
    }

    LightSwitch script;
    try
    {
        script.FromJson({{"Target", 1}});
        FAIL() << "a number was read as a boolean";
    }
    catch (const json::type_error& error)
    {
        EXPECT_EQ(error.id, 302);
        EXPECT_NE(std::string(error.what()).find("type must be boolean, but is number"),
                  std::string::npos);
    }
    EXPECT_THROW(script.FromJson(json::object()), json::out_of_range);
}

// --- the arm's hit ------------------------------------------------------------

class LightSwitchArmTest : public PlayerFixture
{
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        GameStep(); // standing in Idle, the arm bones measured
        ASSERT_EQ(mStates->CurrentState(), MoveState::Idle);
    }

    ForgetNewResources mForget;
};

// Left Shift with no aiming throws the arm along the facing at the switch
// lamp ahead: the lamp goes off, and the player standing in its light is no
// longer lit.
TEST_F(LightSwitchArmTest, TheArmsHitSwitchesTheLampOffAndThePlayerOutOfItsLight)
{
    ZGameObject* lamp = ChildOf(mSpace, "Lamp");
    Place(lamp, Add(mStates->ArmOrigin, {6.0f, 0.0f}));
    lamp->AddComponent(std::make_unique<Renderable>());
    auto* lighting = static_cast<Lighting*>(lamp->AddComponent(std::make_unique<Lighting>()));
    auto made = std::make_unique<LightSwitch>();
    made->IsTarget = true;
    lamp->AddComponent(std::move(made));
    UpdateAllTransforms();
    ASSERT_TRUE(mStates->IsInLight()); // radius 10 reaches 6.5 units

    Press(SDL_SCANCODE_LSHIFT);
    for (int step = 0; step < 200 && mStates->CurrentState() != MoveState::ArmReturn; ++step)
        GameStep();
    Release(SDL_SCANCODE_LSHIFT);
    ASSERT_EQ(mStates->CurrentState(), MoveState::ArmReturn);
    EXPECT_EQ(mStates->ThrowTarget, lamp);
    EXPECT_FALSE(lighting->mActive);
    EXPECT_FALSE(lamp->FindComponent("Renderable")->mActive);
    EXPECT_FALSE(mStates->IsInLight());
}
