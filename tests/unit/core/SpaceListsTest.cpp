// The lists the physics, collision and audio systems keep per space follow
// the spaces: a destroyed space takes its entries with it, so reloading a
// level does not grow them and a new space at a freed address starts empty.
#include "audio/AudioCmpManager.h"
#include "audio/SoundEmitter.h"
#include "audio/SoundListener.h"
#include "core/FrameRateController.h"
#include "core/Space.h"
#include "factory/Factory.h"
#include "graphics/GraphicsManager.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"
#include "resourcemanager/ResourceManager.h"
#include "support/WorldFixture.h"

#include <nlohmann/json.hpp>
#include <set>
#include <string>

using nlohmann::json;

namespace
{
using SpaceSet = std::set<const ZGameObject*>;

json Vec(double x, double y)
{
    return {{"x", x}, {"y", y}};
}

json Tree(const std::string& name, json comps, json children = nullptr)
{
    json allComps = json::array({{{".type", "TransformComp"},
                                  {"position", Vec(0, 0)},
                                  {"rotation", 0},
                                  {"scale", Vec(1, 1)}}});
    for (json& comp : comps)
        allComps.push_back(std::move(comp));
    return {{".name", name},       {"Position", Vec(0, 0)}, {"Scale", Vec(1, 1)},
            {"Orientation", 0},    {"Z-Order", 0},          {"comps", std::move(allComps)},
            {"children", children}};
}

// A box that falls, collides and makes a sound (a missing file: no sound
// system is needed to list it), and a listener.
json Box()
{
    json box = Tree(
        "Box",
        json::array(
            {{{".type", "RigidBody"},
              {"Acceleration", Vec(0, 0)},
              {"Drag", 0.99},
              {"Dynamic", true},
              {"Gravity", Vec(0, -10)},
              {"Mass", 1},
              {"Orientation", 0},
              {"Position", Vec(0, 0)},
              {"Scale", Vec(1, 1)},
              {"Velocity", Vec(0, 0)}},
             {{".type", "Collider"},
              {"Collider Orientation", 0},
              {"Collider Position", Vec(0, 0)},
              {"Collider Scale", Vec(1, 1)},
              {"Collider Shape", 1},
              {"Ghost", false},
              {"Position Offset", Vec(0, 0)},
              {"Rotation Offset", 0},
              {"Scale Offset", Vec(0, 0)}},
             {{".type", "SoundEmitter"},
              {"Global", false},
              {"Loop", true},
              {"Play", true},
              {"Pos", Vec(0, 0)},
              {"Volume", 1},
              {"filename", "Data/Music/Missing.ogg"}},
             {{".type", "SoundListener"}, {"MaxRange", 0}, {"MinRange", 0}, {"Pos", Vec(0, 0)}}}));
    box[".Obj:"] = nullptr;
    return box;
}

// Two spaces with a box each; `moreInBack` more boxes in the first space put
// the second one at another address.
std::string TwoSpaceLevel(int moreInBack = 0)
{
    json backBoxes = json::array({Box()});
    for (int i = 0; i < moreInBack; ++i)
        backBoxes.push_back(Box());
    const json spaces = json::array({Tree("Back", json::array(), backBoxes),
                                     Tree("Front", json::array(), json::array({Box()}))});
    return json{{"..Spaces", spaces}}.dump(4);
}

template <class Map> SpaceSet KeysOf(const Map& lists)
{
    SpaceSet keys;
    for (const auto& [space, list] : lists)
        keys.insert(space);
    return keys;
}

SpaceSet LiveSpaces()
{
    SpaceSet spaces;
    for (const ZGameObject* top : gObjectManager.mObjects)
        if (top->mAlive && dynamic_cast<const Space*>(top) != nullptr)
            spaces.insert(top);
    return spaces;
}

class SpaceLists : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        PhysicsSystem::GetInstance()->Initialize();
        RegisterCreator<SoundEmitter>(*Factory::GetInstance());
        RegisterCreator<SoundListener>(*Factory::GetInstance());
        ResourceManager::GetInstance()->Initialize();
        ForgetEveryList(); // left by other tests' objects
        mScratch.Write("Data/Levels/Two.json", TwoSpaceLevel());
    }
    void TearDown() override
    {
        WorldFixture::TearDown();
        ForgetEveryList();
    }

    static void ForgetEveryList()
    {
        PhysicsSystem::GetInstance()->mBodies.clear();
        PhysicsSystem::GetInstance()->mColliders.clear();
        CollisionSystem::GetInstance()->mBodyLists.clear();
        AudioCmpManager::GetInstance()->mEmitters.clear();
    }

    // Loads without waiting out the rest of a frame.
    static void Load(const std::string& name)
    {
        FrameRateController::GetInstance()->mFrameStart = GetTimeSeconds() - 1.0;
        gObjectManager.LoadLevel(name);
    }

    static void ExpectListsOf(const SpaceSet& spaces)
    {
        EXPECT_EQ(KeysOf(PhysicsSystem::GetInstance()->mBodies), spaces);
        EXPECT_EQ(KeysOf(PhysicsSystem::GetInstance()->mColliders), spaces);
        EXPECT_EQ(KeysOf(CollisionSystem::GetInstance()->mBodyLists), spaces);
        EXPECT_EQ(KeysOf(AudioCmpManager::GetInstance()->mEmitters), spaces);
    }
};
} // namespace

TEST_F(SpaceLists, AfterAHundredLoadsOfATwoSpaceLevelTheListsHoldExactlyTheLiveSpaces)
{
    // Objects are made in the first free slot of their pool, so the same
    // level would put its spaces where the last load had them.
    for (int i = 0; i < 100; ++i)
    {
        mScratch.Write("Data/Levels/Two.json", TwoSpaceLevel(i % 3));
        Load("Two.json");
        // Each load's listeners look their spaces' emitters up too.
        AudioCmpManager::GetInstance()->Update();
    }
    const SpaceSet live = LiveSpaces();
    ASSERT_EQ(live.size(), 2u);
    ExpectListsOf(live);
    for (const ZGameObject* space : live)
    {
        EXPECT_EQ(PhysicsSystem::GetInstance()->mBodies.at(space).size(), 1u);
        EXPECT_EQ(
            CollisionSystem::GetInstance()->mBodyLists.at(space)[CollisionSystem::kDynamic].size(),
            1u);
        EXPECT_EQ(AudioCmpManager::GetInstance()->mEmitters.at(space).size(), 1u);
    }
}

TEST_F(SpaceLists, ADestroyedSpaceTakesItsEntriesWithIt)
{
    Load("Two.json");
    ASSERT_EQ(gObjectManager.mObjects.size(), 2u);
    ZGameObject* back = gObjectManager.mObjects[0];
    ZGameObject* front = gObjectManager.mObjects[1];

    gObjectManager.DestroyObject(back);
    gObjectManager.FlushDeletions();

    ExpectListsOf({front});
}

TEST_F(SpaceLists, LookingUpTheEmittersOfASpaceAddsNoEntry)
{
    Space* quiet = NewSpace("Quiet");
    AudioCmpManager& audio = *AudioCmpManager::GetInstance();
    EXPECT_TRUE(audio.EmittersOf(quiet).empty());
    EXPECT_TRUE(audio.EmittersOf(nullptr).empty());

    // A listener in a space without emitters looks them up every update.
    ZGameObject* ear = ChildOf(quiet, "Ear");
    ear->AddComponent(std::make_unique<SoundListener>());
    audio.Update();

    EXPECT_TRUE(audio.mEmitters.empty());
}

TEST_F(SpaceLists, ADestroyedSpaceTakesItsDrawListsWithIt)
{
    Space* gone = NewSpace("Gone");
    GraphicsManager& graphics = *GraphicsManager::GetInstance();
    // A look-up makes each list; the space's end must take all three.
    graphics.RenderablesOf(gone);
    graphics.ParticleEmittersOf(gone);
    graphics.TextComponentsOf(gone);

    gObjectManager.DestroyObject(gone);
    gObjectManager.FlushDeletions();

    EXPECT_EQ(graphics.mRenderables.count(gone), 0u);
    EXPECT_EQ(graphics.mParticleEmitters.count(gone), 0u);
    EXPECT_EQ(graphics.mTextComponents.count(gone), 0u);
}
