// Water: a player that touches it goes back to the return position of its
// Movement component, at every step of contact.
#include "game/WaterScript.h"

#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "factory/Factory.h"
#include "game/AnimatorMGR.h"
#include "game/Movement.h"
#include "support/AttachUninitialised.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
void Place(ZGameObject* object, Vec2 position, Vec2 scale = {1.0f, 1.0f})
{
    Transform& local = object->mTransform->mLocal;
    local.positionX = position.x;
    local.positionY = position.y;
    local.scaleX = scale.x;
    local.scaleY = scale.y;
    object->UpdateWorldTransform();
}

Vec2 LocalPosition(const ZGameObject* object)
{
    return {object->mTransform->mLocal.positionX, object->mTransform->mLocal.positionY};
}

class WaterScriptTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        // MakeWater asks the factory for the component by name, which works only once its creator
        // is registered.
        RegisterCreator<WaterScript>(*Factory::GetInstance());
        mSpace = NewSpace("Main");
    }

    // Places the object before attaching the component, because the water keeps the size it finds
    // at that moment.
    WaterScript* MakeWater(Vec2 at, Vec2 size)
    {
        ZGameObject* object = ChildOf(mSpace, "Water");
        Place(object, at, size);
        return static_cast<WaterScript*>(
            object->AddComponent(Factory::GetInstance()->CreateComponent("WaterScript")));
    }

    // A 1 x 1 "Player"; with a Movement (as a level holds it, without the
    // controller that Movement's Initialize would open) when `movement`.
    ZGameObject* MakePlayer(Vec2 at, bool movement = true)
    {
        ZGameObject* player = ChildOf(mSpace, "Player");
        Place(player, at);
        player->mTags.push_back("Player");
        if (movement)
            AttachUninitialised<Movement>(player);
        return player;
    }

    static void Tick() { AnimatorMGR::GetInstance()->Update(); }

    static void ExpectAt(const ZGameObject* object, Vec2 expected)
    {
        EXPECT_FLOAT_EQ(LocalPosition(object).x, expected.x);
        EXPECT_FLOAT_EQ(LocalPosition(object).y, expected.y);
    }

    Space* mSpace = nullptr;
};
} // namespace

TEST_F(WaterScriptTest, APlayerTouchingTheWaterGoesBackToItsReturnPosition)
{
    struct Case
    {
        // Where the player starts, which is also where it must still be if it does not touch.
        Vec2 player;
        bool touches;
    };
    // The water spans 18..22 by -1..1; the player is 1 x 1, so edges touch
    // at 22.5 and 1.5.
    const std::vector<Case> cases{{{20.0f, 0.0f}, true},  {{22.5f, 0.0f}, true},
                                  {{20.0f, 1.5f}, true},  {{22.6f, 0.0f}, false},
                                  {{20.0f, 1.6f}, false}, {{17.0f, -2.0f}, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.player.x) + ", " + std::to_string(c.player.y));
        // A fresh world for each case, so that no water or player from the case before can take
        // part. The space pointer has to be renewed with it.
        Reset();
        mSpace = NewSpace("Main");
        MakeWater({20.0f, 0.0f}, {4.0f, 2.0f});
        ZGameObject* player = MakePlayer(c.player);
        Tick();
        // The return position is never set here, so a touching player lands on its initial (0, 0).
        // At x = 22.6 the player's left edge is 22.1, just past the water's 22, and it stays.
        ExpectAt(player, c.touches ? Vec2{0.0f, 0.0f} : c.player);
    }
}

TEST_F(WaterScriptTest, ThePlayerReturnsToWhereverItsMovementSaysAtEveryContact)
{
    WaterScript* water = MakeWater({20.0f, 0.0f}, {4.0f, 2.0f});
    water->mActive = false; // water does not look at the flag
    ZGameObject* player = MakePlayer({20.0f, 0.0f});
    // Different from the initial (0, 0), so the result must come from this component.
    player->GetExactComponent<Movement>()->ReturnPosition = {-3.0f, 7.0f};
    Tick();
    ExpectAt(player, {-3.0f, 7.0f});
    // The water keeps the position at which it tested the contact, not the one the player was sent
    // to.
    EXPECT_FLOAT_EQ(water->PlayerPosition.x, 20.0f);

    // A second contact sends the player back again: unlike a wall trigger, the water is not used
    // up.
    Place(player, {21.0f, 0.5f});
    Tick();
    ExpectAt(player, {-3.0f, 7.0f});
}

TEST_F(WaterScriptTest, TheWaterMovesWithItsObjectButKeepsTheSizeItWasLoadedWith)
{
    WaterScript* water = MakeWater({20.0f, 0.0f}, {4.0f, 2.0f});
    // If the new scale counted, the box would span -10..90 in x and catch the player at 20. That
    // the player stays there shows both that the box moved and that it kept its 4 x 2 size.
    Place(water->mOwner, {40.0f, 0.0f}, {100.0f, 100.0f});
    ZGameObject* player = MakePlayer({20.0f, 0.0f});
    Tick();
    ExpectAt(player, {20.0f, 0.0f}); // where the water was

    // The moved water ends at 42 and the player's left edge is at 41.9, so they overlap by 0.1.
    Place(player, {42.4f, 0.0f});
    Tick();
    ExpectAt(player, {0.0f, 0.0f});
    EXPECT_FLOAT_EQ(water->BoxPosition.x, 40.0f);
    EXPECT_FLOAT_EQ(water->BoxSize.x, 4.0f);
}

TEST_F(WaterScriptTest, APlayerWithoutMovementIsLeftAlone)
{
    MakeWater({20.0f, 0.0f}, {4.0f, 2.0f});
    // The player overlaps the water, but without a Movement there is no return position to send it
    // to.
    ZGameObject* player = MakePlayer({20.0f, 0.0f}, false);
    Tick();
    ExpectAt(player, {20.0f, 0.0f});
}

TEST_F(WaterScriptTest, WithoutAPlayerInItsSpaceTheWaterDoesNothing)
{
    WaterScript* water = MakeWater({20.0f, 0.0f}, {4.0f, 2.0f});
    Tick();
    EXPECT_EQ(water->Player, nullptr);

    ZGameObject* space = NewSpace("Other");
    ZGameObject* elsewhere = ChildOf(space, "Player");
    Place(elsewhere, {20.0f, 0.0f});
    elsewhere->mTags.push_back("Player");
    // Position, tag and Movement are all as in a real contact; only the space differs, and the
    // search for the player does not leave the water's own space.
    AttachUninitialised<Movement>(elsewhere);
    Tick();
    EXPECT_EQ(water->Player, nullptr);
    ExpectAt(elsewhere, {20.0f, 0.0f});
}
