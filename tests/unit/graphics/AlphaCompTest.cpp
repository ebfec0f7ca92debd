// The alpha component: a sprite that fades to half while the player stands
// behind it and back when the player leaves, one step per game step, driven
// by the GameManager.
#include "graphics/AlphaComp.h"

#include "core/FrameRateController.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "factory/Factory.h"
#include "game/GameManager.h"
#include "game/MovementStates.h"
#include "graphics/GraphicsManager.h"
#include "graphics/Renderable.h"
#include "support/AttachUninitialised.h"
#include "support/GameManagerReset.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using nlohmann::json;

namespace
{
// Writes the local and the world block alike, so the two agree at once without a world-transform
// update. The other transform fields, such as rotation, keep their values.
void Place(ZGameObject* object, Vec2 position, Vec2 scale)
{
    for (Transform* block : {&object->mTransform->mLocal, &object->mTransform->mWorld})
    {
        block->positionX = position.x;
        block->positionY = position.y;
        block->scaleX = scale.x;
        block->scaleY = scale.y;
    }
}

// A level entry of a fresh component of class T, with `keys` over its own.
template <class T> json Entry(const json& keys = json::object())
{
    T component;
    json entry = {{".type", GetTypeRecord<T>()->name}};
    component.ToJson(entry);
    // The update replaces a key's whole value and does not merge nested objects, so an override of
    // an object has to be complete.
    entry.update(keys);
    return entry;
}

class AlphaCompTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        // Has to come before any wall is made: MakeWall asks the Factory for "AlphaComp" by name,
        // which works only once the type is registered.
        GraphicsManager::GetInstance()->Initialize();
        ResetGameManager();
        mSpace = NewSpace("Main");
    }
    void TearDown() override
    {
        WorldFixture::TearDown();
        // The manager is reset after the world is gone, and again in SetUp, so that nothing it
        // holds from one test reaches the next.
        ResetGameManager();
    }

    // A 4 x 2 wall at (0, 0) with a fresh sprite (alpha 1) and then an
    // AlphaComp, as levels order them.
    AlphaComp* MakeWall(bool sprite = true)
    {
        // The order of the two components matters: AlphaComp takes its start value from the sprite
        // at the moment it is added. With a sprite mAlphaStart becomes 1, without one it stays 0.
        // The wall owns the component; the returned pointer is for looking at it.
        ZGameObject* wall = ChildOf(mSpace, "Wall");
        Place(wall, {0.0f, 0.0f}, {4.0f, 2.0f});
        if (sprite)
            wall->AddComponent(std::make_unique<Renderable>());
        return static_cast<AlphaComp*>(
            wall->AddComponent(Factory::GetInstance()->CreateComponent("AlphaComp")));
    }

    // The object the GameManager takes for the player: one with a
    // MovementStates.
    ZGameObject* MakePlayer(Vec2 at, Vec2 scale = {1.0f, 1.0f})
    {
        ZGameObject* player = ChildOf(mSpace, "Player");
        Place(player, at, scale);
        AttachUninitialised<MovementStates>(player);
        return player;
    }

    // Finds the sprite through the owner rather than through mRenderable, so it also reads a
    // sprite the component has not picked up yet. The wall must have a Renderable, since the
    // result is used without a null check.
    static float AlphaOf(const AlphaComp& alpha)
    {
        return static_cast<Renderable*>(alpha.mOwner->FindComponent("Renderable"))->mAlpha;
    }

    // The fade advances per Update call and not by elapsed time, so the steps can follow each
    // other without waiting.
    static void Step(int steps = 1)
    {
        for (int i = 0; i < steps; ++i)
            GameManager::GetInstance()->Update();
    }

    Space* mSpace = nullptr;
};
} // namespace

TEST_F(AlphaCompTest, TheSpriteFadesToHalfInSixStepsAndBackToFullInSixMore)
{
    AlphaComp* alpha = MakeWall();
    EXPECT_FLOAT_EQ(alpha->mAlphaStart, 1.0f);
    EXPECT_FLOAT_EQ(alpha->mAlphaEnd, 0.5f);
    EXPECT_FLOAT_EQ(alpha->mAnimSpeed, 10.0f);
    ZGameObject* player = MakePlayer({0.0f, 0.0f});

    // The change is 0.1 per step, so five steps lead from 1.0 to 0.5. Float rounding leaves the
    // fifth result slightly under 0.5, and the sixth step sets exactly 0.5, which is why the
    // checks turn from near to equal there.
    Step();
    EXPECT_FLOAT_EQ(AlphaOf(*alpha), 0.9f);
    Step(4);
    EXPECT_LT(AlphaOf(*alpha), 0.5f) << "a rounding error below after five steps";
    EXPECT_NEAR(AlphaOf(*alpha), 0.5f, 1e-6f);
    Step();
    EXPECT_EQ(AlphaOf(*alpha), 0.5f);
    Step(3);
    EXPECT_EQ(AlphaOf(*alpha), 0.5f);

    // At x = 30 the player is far outside the wall's -2..2. The way back mirrors the fade: five
    // steps come close to 1.0 and the sixth makes it exact.
    Place(player, {30.0f, 0.0f}, {1.0f, 1.0f});
    Step(5);
    EXPECT_NE(AlphaOf(*alpha), 1.0f);
    EXPECT_NEAR(AlphaOf(*alpha), 1.0f, 1e-6f);
    Step();
    EXPECT_EQ(AlphaOf(*alpha), 1.0f);
    Step(3);
    EXPECT_EQ(AlphaOf(*alpha), 1.0f);
}

TEST_F(AlphaCompTest, ThePlayerIsInsideWhenWhollyWithinTheWidthAndNotTooFarBelow)
{
    struct Case
    {
        const char* what;
        Vec2 player;
        Vec2 scale;
        bool inside;
    };
    // The wall spans -2..2 by -1..1.
    const std::vector<Case> cases{
        {"in the middle", {0.0f, 0.0f}, {1.0f, 1.0f}, true},
        {"wholly within on the right", {1.4f, 0.0f}, {1.0f, 1.0f}, true},
        {"reaching the right edge", {1.5f, 0.0f}, {1.0f, 1.0f}, false},
        {"wholly within on the left", {-1.4f, 0.0f}, {1.0f, 1.0f}, true},
        {"reaching the left edge", {-1.5f, 0.0f}, {1.0f, 1.0f}, false},
        {"high above", {0.0f, 1000.0f}, {1.0f, 1.0f}, true},
        {"overlapping the bottom", {0.0f, -1.4f}, {1.0f, 1.0f}, true},
        {"touching the bottom", {0.0f, -1.5f}, {1.0f, 1.0f}, false},
        {"far below", {0.0f, -10.0f}, {1.0f, 1.0f}, false},
        {"as wide as the wall", {0.0f, 0.0f}, {4.0f, 1.0f}, false},
        {"wider than the wall", {0.0f, 0.0f}, {5.0f, 1.0f}, false},
        {"wider, high above", {0.0f, 50.0f}, {9.0f, 1.0f}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The world is rebuilt for each row so that no earlier wall or player takes part, and
        // mSpace is then pointed at the new space. One step is enough to tell the outcomes apart:
        // 0.9 inside, 1.0 outside.
        Reset();
        mSpace = NewSpace("Main");
        AlphaComp* alpha = MakeWall();
        MakePlayer(c.player, c.scale);
        Step();
        EXPECT_FLOAT_EQ(AlphaOf(*alpha), c.inside ? 0.9f : 1.0f);
    }
}

TEST_F(AlphaCompTest, LoadingReplacesTheFilesValuesSoAnEndOfPointTwoStillEndsAtHalf)
{
    // The sprite is listed before the AlphaComp, so its alpha of 0.8 is there to be read when the
    // component starts. None of the three numbers given for the AlphaComp is used after loading:
    // the start becomes 0.8, the end 0.5 and the speed 10.
    const json wall = {
        {".name", "Wall"},
        {"Position", {{"x", 0}, {"y", 0}}},
        {"Scale", {{"x", 4}, {"y", 2}}},
        {"Orientation", 0},
        {"Z-Order", 0},
        {"comps",
         {Entry<Renderable>({{"mAlpha", 0.8}}),
          {{".type", "AlphaComp"}, {"AlphaStart", 0.3}, {"AlphaEnd", 0.2}, {"AnimSpeed", 50}}}},
        {"children", nullptr}};
    const json space = {{".name", "Main"},
                        {"Position", {{"x", 0}, {"y", 0}}},
                        {"Scale", {{"x", 1}, {"y", 1}}},
                        {"Orientation", 0},
                        {"Z-Order", 0},
                        {"comps", json::array()},
                        {"children", {wall}}};
    mScratch.Write("Data/Levels/Wall.json", json{{"..Spaces", {space}}}.dump());
    FrameRateController::GetInstance()->mFrameStart = GetTimeSeconds() - 1.0;
    gObjectManager.LoadLevel("Wall.json");
    ASSERT_EQ(gObjectManager.mObjects.size(), 1u);
    mSpace = static_cast<Space*>(gObjectManager.mObjects.front());
    ASSERT_EQ(mSpace->mChildren.size(), 1u);
    auto* alpha = static_cast<AlphaComp*>(mSpace->mChildren[0]->FindComponent("AlphaComp"));
    ASSERT_NE(alpha, nullptr);
    EXPECT_FLOAT_EQ(alpha->mAlphaEnd, 0.5f);
    EXPECT_FLOAT_EQ(alpha->mAnimSpeed, 10.0f);
    MakePlayer({0.0f, 0.0f});
    // Place never touched this wall, so its world block is worked out here before the first step.
    mSpace->mChildren[0]->UpdateWorldTransform();

    // From 0.8 the fade needs about four steps; the rest show that it stops at 0.5 and does not go
    // on to the file's 0.2.
    Step(20);
    EXPECT_EQ(AlphaOf(*alpha), 0.5f);
    EXPECT_FLOAT_EQ(alpha->mAlphaStart, 0.8f) << "the sprite's alpha when loaded";
}

TEST_F(AlphaCompTest, ItsKeysAreThreeNumbersReadLeniently)
{
    AlphaComp alpha;
    // A boolean or an integer is taken as a number, so true is written back as 1.0. A string is a
    // type error and a missing key is out of range; no default steps in.
    alpha.FromJson({{"AlphaStart", true}, {"AlphaEnd", 0}, {"AnimSpeed", 2.5}});
    json out;
    alpha.ToJson(out);
    EXPECT_EQ(out, (json{{"AlphaStart", 1.0}, {"AlphaEnd", 0.0}, {"AnimSpeed", 2.5}}));
    EXPECT_THROW(alpha.FromJson({{"AlphaStart", "1"}, {"AlphaEnd", 0}, {"AnimSpeed", 1}}),
                 json::type_error);
    EXPECT_THROW(alpha.FromJson({{"AlphaStart", 1}, {"AlphaEnd", 0}}), json::out_of_range);
    // There is no copy to be had, so code that clones components must expect null for this one.
    EXPECT_EQ(alpha.Clone(), nullptr);
}

TEST_F(AlphaCompTest, AWallWithoutASpriteOrALevelWithoutAPlayerIsLeftAlone)
{
    // Without a sprite the start and end keep their construction value 0, while the speed is still
    // set to 10.
    AlphaComp* bare = MakeWall(false);
    EXPECT_FLOAT_EQ(bare->mAlphaStart, 0.0f);
    EXPECT_FLOAT_EQ(bare->mAlphaEnd, 0.0f);
    EXPECT_FLOAT_EQ(bare->mAnimSpeed, 10.0f);
    AlphaComp* lit = MakeWall();

    Step(3); // no player yet
    EXPECT_EQ(AlphaOf(*lit), 1.0f);

    // Both walls stand on the same spot, so this one player is inside both. The bare wall must get
    // through the step with a null mRenderable and must not keep the other from fading.
    MakePlayer({0.0f, 0.0f});
    Step();
    EXPECT_EQ(bare->mRenderable, nullptr);
    EXPECT_FLOAT_EQ(AlphaOf(*lit), 0.9f);
}

TEST_F(AlphaCompTest, ASpriteRemovedAfterInitializeIsNotTouchedAndALaterOneFadesAsBefore)
{
    AlphaComp* alpha = MakeWall();
    MakePlayer({0.0f, 0.0f});
    Step();
    ZGameObject* wall = alpha->mOwner;
    IComp* sprite = wall->FindComponent("Renderable");
    sprite->Shutdown();
    // RemoveComponent hands back ownership and the reset frees the sprite, so a pointer kept from
    // the step before would now dangle.
    wall->RemoveComponent(sprite).reset(); // what the editor's removal leaves

    Step(3);
    EXPECT_EQ(alpha->mRenderable, nullptr);

    // Initialize's values stay: a new sprite fades from where it is to 0.5.
    auto* added = static_cast<Renderable*>(wall->AddComponent(std::make_unique<Renderable>()));
    // 0.7 differs from the recorded start of 1.0, which shows that the fade goes on from the
    // sprite's own alpha: 0.6, about 0.5, then exactly 0.5.
    added->mAlpha = 0.7f;
    Step(3);
    EXPECT_EQ(added->mAlpha, 0.5f);
    EXPECT_FLOAT_EQ(alpha->mAlphaEnd, 0.5f);
}

TEST_F(AlphaCompTest, TheGraphicsManagerRegistersItUnderIComp)
{
    std::unique_ptr<IComp> alpha = Factory::GetInstance()->CreateComponent("AlphaComp");
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->GetType()->name, "AlphaComp");
    ASSERT_NE(alpha->GetType()->parent, nullptr);
    EXPECT_EQ(alpha->GetType()->parent->name, "IComp");
    EXPECT_TRUE(alpha->mActive);
    // A component straight from the factory has not been initialised, so even the speed is 0; the
    // 10 seen in the other tests appears once it is added to an object.
    const auto* fresh = static_cast<const AlphaComp*>(alpha.get());
    EXPECT_EQ(fresh->mAlphaStart, 0.0f);
    EXPECT_EQ(fresh->mAlphaEnd, 0.0f);
    EXPECT_EQ(fresh->mAnimSpeed, 0.0f);
    EXPECT_EQ(fresh->mRenderable, nullptr);
}
