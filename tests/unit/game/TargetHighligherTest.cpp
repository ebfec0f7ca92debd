/*
 * Tests a component that moves its own object, a marker, onto the target named by the player's
 * MovementStates and parks it at (10000, 10000) when there is nothing to show. The fixture builds
 * a space with a player, a target and a marker; the tests then write HighlightedTarget or the tags
 * directly, run an update, and read back the marker's world position and its skeleton's time
 * scale. The player is looked up when the highlighter is attached, so tags must be in place before
 * MakeMarker runs. A highlighter that found no player looks again in Update.
 */
#include "game/TargetHighligher.h"

#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "game/AnimatorMGR.h"
#include "game/Movement.h"
#include "game/MovementStates.h"
#include "graphics/SpineSkeletonComp.h"
#include "resourcemanager/ResourceManager.h"
#include "spine/AnimationState.h"
#include "support/AttachUninitialised.h"
#include "support/RepositoryData.h"
#include "support/WorldFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace
{
void Place(ZGameObject* object, Vec2 position)
{
    Transform& local = object->mTransform->mLocal;
    local.positionX = position.x;
    local.positionY = position.y;
    object->UpdateTransformTree();
}

Vec2 WorldOf(const ZGameObject* object)
{
    const Transform& world = object->mTransform->mWorld;
    return {world.positionX, world.positionY};
}

// A space with a player (tagged "Player", carrying the player script), a
// target below a moved parent, and a marker with a skeleton.
class TargetHighligherTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        // The marker shows the game's own character export.
        ResourceManager::GetInstance()->Initialize();
        std::filesystem::create_directory_symlink(RepositoryData() / "Spine",
                                                  mScratch.Path() / "Data" / "Spine");
        mSpace = NewSpace("Main");
        mPlayer = ChildOf(mSpace, "Player");
        mPlayer->mTags.push_back("Player");
        mStates = AttachUninitialised<MovementStates>(mPlayer);
        ZGameObject* shelf = ChildOf(mSpace, "Shelf");
        Place(shelf, {10.0f, 2.0f});
        mTarget = ChildOf(shelf, "Jar");
        // The shelf's (10, 2) plus this local (1, 0.5) gives a world position of (11, 2.5), so a
        // marker that copied the local position would land visibly wrong.
        Place(mTarget, {1.0f, 0.5f});
        // Made last, because the highlighter searches for the tagged player while it is being
        // attached.
        mMarker = MakeMarker();
    }

    // Repoints mHighlighter at the new component, but leaves mMarker to the caller. A test that
    // makes a second marker must assign the result, or TimeScale and mHighlighter would refer to
    // different objects.
    ZGameObject* MakeMarker(bool withSkeleton = true)
    {
        ZGameObject* marker = ChildOf(mSpace, "Marker");
        if (withSkeleton)
            marker->AddComponent(std::make_unique<SpineSkeletonComp>());
        mHighlighter = static_cast<TargetHighligher*>(
            marker->AddComponent(std::make_unique<TargetHighligher>()));
        return marker;
    }

    // Needs a marker that has a skeleton, so it must not be called after MakeMarker(false).
    float TimeScale() const
    {
        return mMarker->GetExactComponent<SpineSkeletonComp>()->mAnimationState->GetTimeScale();
    }

    static constexpr Vec2 kHidden{10000.0f, 10000.0f};

    ZGameObject* mSpace = nullptr;
    ZGameObject* mPlayer = nullptr;
    MovementStates* mStates = nullptr;
    ZGameObject* mTarget = nullptr;
    ZGameObject* mMarker = nullptr;
    TargetHighligher* mHighlighter = nullptr;
};

void ExpectAt(const ZGameObject* object, Vec2 expected)
{
    EXPECT_FLOAT_EQ(WorldOf(object).x, expected.x);
    EXPECT_FLOAT_EQ(WorldOf(object).y, expected.y);
}
} // namespace

TEST_F(TargetHighligherTest, TheMarkerSitsOnTheHighlightedTargetAndHidesWithoutOne)
{
    EXPECT_EQ(mHighlighter->Player, mPlayer);
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);

    mStates->HighlightedTarget = mTarget;
    AnimatorMGR::GetInstance()->Update(); // the highlighter is in the ticked list
    ExpectAt(mMarker, {11.0f, 2.5f});
    EXPECT_FLOAT_EQ(TimeScale(), 3.0f);

    mStates->HighlightedTarget = nullptr;
    mHighlighter->Update();
    ExpectAt(mMarker, kHidden);
    // Hiding moves the marker but does not put the time scale back to 1.
    EXPECT_FLOAT_EQ(TimeScale(), 3.0f);
}

TEST_F(TargetHighligherTest, APlayerMadeLaterIsFoundByAnUpdateThatDoesNothingElse)
{
    mPlayer->mTags.clear();
    mMarker = MakeMarker();
    EXPECT_EQ(mHighlighter->Player, nullptr);
    // Neither the hidden spot nor the target, so any move by the next updates would show.
    Place(mMarker, {1.0f, 1.0f});
    mHighlighter->Update();
    EXPECT_EQ(mHighlighter->Player, nullptr);

    mPlayer->mTags.push_back("Player");
    mStates->HighlightedTarget = mTarget;
    // This update only stores the player: the target is already set, yet the marker stays at (1,
    // 1) until the following update.
    mHighlighter->Update();
    EXPECT_EQ(mHighlighter->Player, mPlayer);
    ExpectAt(mMarker, {1.0f, 1.0f});
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    mHighlighter->Update();
    ExpectAt(mMarker, {11.0f, 2.5f});
}

// An object with only the older Movement is tagged "Player" without the
// player script: nothing is highlighted, and nothing is read through a null.
TEST_F(TargetHighligherTest, APlayerWithoutThePlayerScriptLeavesTheMarkerOutOfSight)
{
    // Frees the tag, so that the walker is the one object the new highlighter can find.
    mPlayer->mTags.clear();
    ZGameObject* walker = ChildOf(mSpace, "Walker");
    walker->AddComponent(std::make_unique<Movement>());
    ASSERT_TRUE(walker->HasTag("Player"));
    mMarker = MakeMarker();
    ASSERT_EQ(mHighlighter->Player, walker);
    Place(mMarker, {1.0f, 1.0f});

    mHighlighter->Update();
    ExpectAt(mMarker, kHidden);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); // Movement opened the controllers again
}

TEST_F(TargetHighligherTest, AMarkerWithoutASkeletonStaysOutOfSight)
{
    mMarker = MakeMarker(false);
    mStates->HighlightedTarget = mTarget;
    mHighlighter->Update();
    ExpectAt(mMarker, kHidden);
}
