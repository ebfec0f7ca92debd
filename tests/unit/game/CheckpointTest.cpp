// Checkpoints: the middle of the box's bottom edge becomes the respawn point
// while the player stands in the box.
#include "game/Checkpoint.h"

#include "core/TransformComp.h"
#include "core/WorldQueries.h"
#include "factory/Factory.h"
#include "game/AnimatorMGR.h"
#include "game/MovementStates.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The world transform is refreshed at once, because the tests tick only AnimatorMGR and would
// otherwise leave the old world position in place.
void Place(ZGameObject* object, Vec2 position, Vec2 scale = {1.0f, 1.0f})
{
    Transform& local = object->mTransform->mLocal;
    local.positionX = position.x;
    local.positionY = position.y;
    local.scaleX = scale.x;
    local.scaleY = scale.y;
    object->UpdateWorldTransform();
}

class CheckpointTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        // MakeCheckpoint builds the component by its name, which works only once the creator is
        // registered.
        RegisterCreator<Checkpoint>(*Factory::GetInstance());
        mSpace = NewSpace("Main");
    }

    // A 1 x 1 player tagged "Player" with its controller (and nothing else).
    MovementStates* MakePlayer(Vec2 at, ZGameObject* space = nullptr)
    {
        // Placed before the controller is added: the tests expect an untouched RespawnPoint to
        // equal the position given here.
        ZGameObject* player = ChildOf(space != nullptr ? space : mSpace, "Player");
        Place(player, at);
        return static_cast<MovementStates*>(
            player->AddComponent(std::make_unique<MovementStates>()));
    }

    // The object is placed and sized before the component is added, because the box is taken at
    // that moment and does not follow later moves.
    Checkpoint* MakeCheckpoint(Vec2 at, Vec2 size)
    {
        ZGameObject* object = ChildOf(mSpace, "Checkpoint");
        Place(object, at, size);
        return static_cast<Checkpoint*>(
            object->AddComponent(Factory::GetInstance()->CreateComponent("Checkpoint")));
    }

    static void Tick() { AnimatorMGR::GetInstance()->Update(); }

    static void ExpectRespawn(const MovementStates& player, Vec2 expected)
    {
        EXPECT_FLOAT_EQ(player.RespawnPoint.x, expected.x);
        EXPECT_FLOAT_EQ(player.RespawnPoint.y, expected.y);
    }

    Space* mSpace = nullptr;
};
} // namespace

TEST_F(CheckpointTest, ThePlayerInTheBoxGetsTheMiddleOfItsBottomEdge)
{
    struct Case
    {
        // The player reaches 0.5 to each side. At x 11.5 its left edge is on 11 and still counts;
        // at 11.6 it is at 11.1 and misses. At y -0.5 its top edge just touches 0. The last case
        // overlaps in height, but its right edge, 8.9, falls short of 9.
        Vec2 player;
        bool inside;
    };
    // The box is 9..11 by 0..4; the player 1 x 1, so touching edges at 11.5.
    const std::vector<Case> cases{{{10.0f, 2.0f}, true},   {{11.5f, 2.0f}, true},
                                  {{11.6f, 2.0f}, false},  {{10.0f, -0.5f}, true},
                                  {{10.0f, -0.6f}, false}, {{8.4f, 4.4f}, false}};
    for (const Case& c : cases)
    {
        // Each case gets a world of its own, so mSpace has to be set again before anything is put
        // into it.
        Reset();
        mSpace = NewSpace("Main");
        MakeCheckpoint({10.0f, 2.0f}, {2.0f, 4.0f});
        MovementStates* player = MakePlayer(c.player);
        Tick();
        SCOPED_TRACE(std::to_string(c.player.x) + ", " + std::to_string(c.player.y));
        // The bottom edge is at 2 - 4 / 2 = 0. Outside the box the respawn point is still the
        // place where the player started.
        ExpectRespawn(*player, c.inside ? Vec2{10.0f, 0.0f} : c.player);
    }
}

TEST_F(CheckpointTest, OfTwoCheckpointsTheOneUpdatedLaterWins)
{
    MakeCheckpoint({10.0f, 2.0f}, {2.0f, 4.0f});
    MakeCheckpoint({11.0f, 3.0f}, {2.0f, 2.0f});
    // The player is inside both boxes, 9..11 by 0..4 and 10..12 by 2..4. Both write the point in
    // the same tick, first (10, 0), then (11, 2).
    MovementStates* player = MakePlayer({10.5f, 2.5f});
    Tick();
    ExpectRespawn(*player, {11.0f, 2.0f});
}

TEST_F(CheckpointTest, TheBoxStaysWhereItWasLoadedThePointMovesWithTheObject)
{
    Checkpoint* checkpoint = MakeCheckpoint({10.0f, 2.0f}, {2.0f, 4.0f});
    // Moved before the first tick, which shows that the box was fixed when the component was added
    // and not at its first update.
    Place(checkpoint->mOwner, {50.0f, 10.0f}, {2.0f, 4.0f});
    MovementStates* player = MakePlayer({50.0f, 10.0f});
    Tick();
    ExpectRespawn(*player, {50.0f, 10.0f}); // not in the box any more

    // Back inside the old box, 9..11 by 0..4, the player gets a point worked out from the object's
    // present place: (50, 10 - 4 / 2).
    Place(player->mOwner, {10.0f, 2.0f});
    Tick();
    ExpectRespawn(*player, {50.0f, 8.0f});
}

TEST_F(CheckpointTest, AnInactiveCheckpointDoesNothing)
{
    Checkpoint* checkpoint = MakeCheckpoint({10.0f, 2.0f}, {2.0f, 4.0f});
    checkpoint->mActive = false;
    // An active checkpoint would have lowered the point to (10, 0).
    MovementStates* player = MakePlayer({10.0f, 2.0f});
    Tick();
    ExpectRespawn(*player, {10.0f, 2.0f});
}

TEST_F(CheckpointTest, OnlyAPlayerOfItsOwnSpaceWithAControllerCounts)
{
    Checkpoint* checkpoint = MakeCheckpoint({10.0f, 2.0f}, {2.0f, 4.0f});
    Tick(); // no player at all
    EXPECT_EQ(checkpoint->Player, nullptr);

    // Same coordinates as the box, so only the difference in space can keep this player from being
    // found.
    MovementStates* elsewhere = MakePlayer({10.0f, 2.0f}, NewSpace("Other"));
    Tick();
    ExpectRespawn(*elsewhere, {10.0f, 2.0f});
    EXPECT_EQ(checkpoint->Player, nullptr);

    // A "Player" without a controller is found and left alone.
    ZGameObject* bare = ChildOf(mSpace, "Bare");
    Place(bare, {10.0f, 2.0f});
    bare->mTags = {"Player"};
    Tick();
    // There is no respawn point to read here, so the stored pointer is the only trace of the find.
    EXPECT_EQ(checkpoint->Player, bare);
}
