// The camera that follows the player: its regions from the level file, the
// region the player stands in, the range the view keeps inside, the eased
// and blended zoom and move, and the zoom factors of the mask and of G.
#include "game/CameraMovement.h"

#include "core/FrameRateController.h"
#include "core/TransformComp.h"
#include "core/WorldQueries.h"
#include "core/ZGameObject.h"
#include "factory/Factory.h"
#include "game/AnimatorMGR.h"
#include "game/MovementStates.h"
#include "graphics/Camera.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "support/AttachUninitialised.h"
#include "support/ScopedFrameTime.h"
#include "support/TestKeyboard.h"
#include "support/WorldFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

using nlohmann::json;

namespace
{
constexpr float kStep = 1.0f / 60.0f;

// The four "RegionArray" entries of one region, as a level file holds them.
json RegionEntries(Vec2 position, Vec2 size, Vec2 rangePosition, Vec2 rangeSize, float height)
{
    const auto xy = [](Vec2 v) { return json{{"x", v.x}, {"y", v.y}}; };
    json range = xy(rangeSize);
    range["t"] = height;
    return json::array({xy(position), xy(size), xy(rangePosition), range});
}

json Concat(std::initializer_list<json> parts)
{
    json all = json::array();
    for (const json& part : parts)
        for (const json& entry : part)
            all.push_back(entry);
    return all;
}

void Place(ZGameObject* object, Vec2 position, Vec2 scale = {1.0f, 1.0f})
{
    Transform& local = object->mTransform->mLocal;
    local.positionX = position.x;
    local.positionY = position.y;
    local.scaleX = scale.x;
    local.scaleY = scale.y;
    object->UpdateTransformTree();
}

Vec2 LocalOf(const ZGameObject* object)
{
    return {object->mTransform->mLocal.positionX, object->mTransform->mLocal.positionY};
}

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

bool Ticked(const Animator* script)
{
    const std::list<Animator*>& ticked = AnimatorMGR::GetInstance()->mTickedList;
    return std::find(ticked.begin(), ticked.end(), script) != ticked.end();
}

class CameraMovementTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        AnimatorMGR::GetInstance()->Initialize();
        FrameRateController::GetInstance()->mDeltaTime = kStep;
        mSpace = NewSpace("Main");
    }

    void TearDown() override
    {
        WorldFixture::TearDown();
        mKeyboard.reset();
    }

    // A camera object "Cam" with a Camera (unless `withCamera` is false) and
    // a CameraMovement read from `regionArray`, as a level load builds it.
    CameraMovement* MakeCamera(const json& regionArray, bool withCamera = true)
    {
        ZGameObject* object = ChildOf(mSpace, "Cam");
        if (withCamera)
            mCamera = static_cast<Camera*>(object->AddComponent(std::make_unique<Camera>()));
        std::unique_ptr<IComp> script = Factory::GetInstance()->CreateComponent("CameraMovement");
        script->FromJson({{"RegionArray", regionArray}});
        return static_cast<CameraMovement*>(object->AddComponent(std::move(script)));
    }

    // A plain object tagged "Player" at `at`.
    ZGameObject* MakePlayer(Vec2 at)
    {
        ZGameObject* player = ChildOf(mSpace, "Player");
        player->mTags.push_back("Player");
        Place(player, at);
        return player;
    }

    // A static box with a collider that the floor probe can hit.
    ZGameObject* MakeFloor(Vec2 centre, Vec2 size)
    {
        ZGameObject* floor = ChildOf(mSpace, "Floor");
        Place(floor, centre, size);
        floor->AddComponent(std::make_unique<RigidBody>());
        static_cast<Collider*>(floor->AddComponent(std::make_unique<Collider>()))->Update();
        return floor;
    }

    static void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            AnimatorMGR::GetInstance()->Update();
            UpdateAllTransforms();
        }
    }

    TestKeyboard& Keyboard()
    {
        if (!mKeyboard)
            mKeyboard.emplace();
        return *mKeyboard;
    }

    ScopedFrameTime mFrameTime;
    std::optional<TestKeyboard> mKeyboard;
    ZGameObject* mSpace = nullptr;
    Camera* mCamera = nullptr;
};
} // namespace

TEST_F(CameraMovementTest, AnEmptyRegionArrayGivesOneFiftyByFiftyRegionAndA16By9ViewTwentyHigh)
{
    CameraMovement* camera = MakeCamera(json::array());

    ASSERT_EQ(camera->Regions.size(), 1u);
    const CameraRegion& region = camera->Regions.front();
    ExpectNear(region.Position, {0.0f, 0.0f});
    ExpectNear(region.Size, {50.0f, 50.0f});
    ExpectNear(region.RangePosition, {0.0f, 0.0f});
    ExpectNear(region.RangeSize, {50.0f, 50.0f});
    EXPECT_FLOAT_EQ(region.ViewHeight, 20.0f);
    EXPECT_EQ(camera->CurrentRegion, 0);
    EXPECT_NEAR(mCamera->mViewRect.x, 35.56f, 0.01f);
    EXPECT_FLOAT_EQ(mCamera->mViewRect.y, 20.0f);

    EXPECT_EQ(camera->mName, "CameraMovement");
    EXPECT_EQ(std::count(camera->mOwner->mTags.begin(), camera->mOwner->mTags.end(), "Camera"), 1);
    EXPECT_TRUE(Ticked(camera));
    ExpectNear(camera->FollowOffset, {0.0f, 5.0f});
    EXPECT_FLOAT_EQ(camera->PositionEasing, 0.1f);
    EXPECT_FLOAT_EQ(camera->ZoomEasing, 0.05f);
}

TEST_F(CameraMovementTest, RegionsAreReadFourEntriesAtATimeAndSavedTheSameWay)
{
    // The first region's range width is 0: it takes the region's own size.
    const json file = Concat({RegionEntries({1, 2}, {30, 40}, {5, 6}, {0, 7}, 18),
                              RegionEntries({-4, 3}, {10, 12}, {1, -1}, {8, 9}, 26)});
    CameraMovement* camera = MakeCamera(file);

    ASSERT_EQ(camera->Regions.size(), 2u);
    const CameraRegion& first = camera->Regions[0];
    ExpectNear(first.Position, {1.0f, 2.0f});
    ExpectNear(first.Size, {30.0f, 40.0f});
    ExpectNear(first.RangePosition, {5.0f, 6.0f});
    ExpectNear(first.RangeSize, {30.0f, 40.0f});
    EXPECT_FLOAT_EQ(first.ViewHeight, 18.0f);
    const CameraRegion& second = camera->Regions[1];
    ExpectNear(second.Position, {-4.0f, 3.0f});
    ExpectNear(second.RangeSize, {8.0f, 9.0f});
    EXPECT_FLOAT_EQ(second.ViewHeight, 26.0f);
    EXPECT_EQ(camera->CurrentRegion, 0);

    json saved;
    camera->ToJson(saved);
    const json expected = Concat({RegionEntries({1, 2}, {30, 40}, {5, 6}, {30, 40}, 18),
                                  RegionEntries({-4, 3}, {10, 12}, {1, -1}, {8, 9}, 26)});
    EXPECT_EQ(saved.at("RegionArray"), expected);
    EXPECT_TRUE(saved["RegionArray"][3].at("t").is_number_float());
}

TEST_F(CameraMovementTest, ARangeWidthOfExactlyZeroTakesTheRegionsSize)
{
    CameraMovement camera;
    camera.AddRegion({0, 0}, {20, 10}, {0, 0}, {0.0f, 3.0f}, 20);
    camera.AddRegion({0, 0}, {20, 10}, {0, 0}, {0.001f, 3.0f}, 20);
    ExpectNear(camera.Regions[0].RangeSize, {20.0f, 10.0f});
    ExpectNear(camera.Regions[1].RangeSize, {0.001f, 3.0f});
}

TEST_F(CameraMovementTest, ARegionArrayNotHoldingWholeRegionsIsAMalformedFile)
{
    const json whole = RegionEntries({0, 0}, {10, 10}, {0, 0}, {10, 10}, 20);
    for (const std::size_t length : {1u, 2u, 3u, 5u, 7u})
    {
        SCOPED_TRACE(length);
        json entries = Concat({whole, whole});
        entries.erase(entries.begin() + static_cast<long>(length), entries.end());
        CameraMovement camera;
        try
        {
            camera.FromJson({{"RegionArray", entries}});
            ADD_FAILURE() << "no error";
        }
        catch (const json::exception& error)
        {
            EXPECT_NE(std::string(error.what())
                          .find("\"RegionArray\" holds " + std::to_string(length) + " entries"),
                      std::string::npos)
                << error.what();
        }
        EXPECT_TRUE(camera.Regions.empty()) << "no partial region was read";
    }
    // Null reads as no regions; a missing key or a non-array is an error.
    CameraMovement camera;
    camera.FromJson({{"RegionArray", nullptr}});
    EXPECT_TRUE(camera.Regions.empty());
    EXPECT_THROW(camera.FromJson(json::object()), json::out_of_range);
    EXPECT_THROW(camera.FromJson({{"RegionArray", 4}}), json::type_error);
}

// The loader reports the bad length with the file's name and loads nothing.
TEST_F(CameraMovementTest, ALevelWithABadRegionArrayLengthIsReportedByTheLoader)
{
    json entries = RegionEntries({0, 0}, {10, 10}, {0, 0}, {10, 10}, 20);
    entries.push_back({{"x", 1}, {"y", 1}});
    const json camera = {
        {".name", "Cam"},
        {"Position", {{"x", 0}, {"y", 0}}},
        {"Scale", {{"x", 1}, {"y", 1}}},
        {"Orientation", 0},
        {"Z-Order", 0},
        {"comps", json::array({json{{".type", "CameraMovement"}, {"RegionArray", entries}}})},
        {"children", nullptr},
        {".Obj:", nullptr}};
    json space = camera;
    space[".name"] = "Main";
    space["comps"] = json::array();
    space["children"] = json::array({camera});
    mScratch.Write("Data/Levels/Regions.json", json{{"..Spaces", json::array({space})}}.dump(4));

    gObjectManager.DestroyAll();
    FrameRateController::GetInstance()->mFrameStart = GetTimeSeconds() - 1.0;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    gObjectManager.LoadLevel("Regions.json");
    const std::string console = testing::internal::GetCapturedStdout();
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(gObjectManager.mObjects.empty());
    EXPECT_NE(errors.find("halvenor: Data/Levels/Regions.json: "), std::string::npos) << errors;
    EXPECT_NE(errors.find("\"RegionArray\" holds 5 entries, not a multiple of 4"),
              std::string::npos)
        << errors;
    EXPECT_NE(console.find("Data/Levels/Regions.json: "), std::string::npos) << console;
}

// Two overlapping 10 x 10 regions, A (0) around (0, 0) and B (1) around
// (8, 0): edges count as inside, the earlier region wins where they overlap,
// and outside both the region stays what it was (-1 below).
TEST_F(CameraMovementTest, TheFirstRegionHoldingThePlayerEdgesIncludedBecomesCurrent)
{
    constexpr int kStays = -1;
    struct Case
    {
        Vec2 player;
        int expected;
    };
    const Case cases[] = {
        {{0, 0}, 0},           {{5, 0}, 0},          {{5.01f, 0}, 1},       {{3, 0}, 0},
        {{-5, 5}, 0},          {{-5, -5}, 0},        {{13, 5}, 1},          {{13, -5}, 1},
        {{13.01f, 0}, kStays}, {{0, 5.01f}, kStays}, {{-5.01f, 0}, kStays}, {{8, -5.01f}, kStays},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "player at (" << c.player.x << ", " << c.player.y << ")");
        for (const int start : {0, 1})
        {
            SCOPED_TRACE(testing::Message() << "current region " << start);
            gObjectManager.DestroyAll();
            mSpace = NewSpace("Main");
            CameraMovement* camera =
                MakeCamera(Concat({RegionEntries({0, 0}, {10, 10}, {0, 0}, {0, 0}, 20),
                                   RegionEntries({8, 0}, {10, 10}, {0, 0}, {0, 0}, 20)}));
            camera->Player = MakePlayer(c.player);
            camera->CurrentRegion = start;
            camera->SelectRegion();
            const int expected = c.expected == kStays ? start : c.expected;
            EXPECT_EQ(camera->CurrentRegion, expected);
            EXPECT_EQ(camera->Blending, expected != start);
        }
    }
}

// The view is 35.56 x 20 (half 17.78 x 10); the player stands in one large
// region and the range box varies. The target is 5 above the player, kept
// inside the range; bottom and left win when the view is larger, and an
// edge lying at exactly 0 does not limit.
TEST_F(CameraMovementTest, TheTargetStaysInsideTheRangeOfTheCurrentRegion)
{
    constexpr float hw = 20.0f * 1.7777778f / 2.0f;
    struct Case
    {
        const char* what;
        Vec2 rangePosition;
        Vec2 rangeSize;
        Vec2 player;
        Vec2 target;
    };
    const Case cases[] = {
        {"well inside", {0, 0}, {400, 400}, {3, 4}, {3, 9}},
        {"top edge", {0, 0}, {400, 40}, {0, 20}, {0, 10}},
        {"bottom edge", {0, 0}, {400, 40}, {0, -30}, {0, -10}},
        {"right edge", {0, 0}, {60, 400}, {25, 0}, {30 - hw, 5}},
        {"left edge", {0, 0}, {60, 400}, {-25, 0}, {-30 + hw, 5}},
        {"range offset from the region", {100, 0}, {60, 400}, {0, 0}, {70 + hw, 5}},
        {"view larger than the range", {0, 0}, {20, 10}, {0, 0}, {-10 + hw, -5 + 10}},
        {"top edge at exactly 0", {0, -10}, {400, 20}, {0, 30}, {0, 35}},
        {"left edge at exactly 0", {100, 0}, {200, 400}, {-50, 0}, {-50, 5}},
        {"right edge at exactly 0", {-100, 0}, {200, 400}, {50, 0}, {50, 5}},
        {"bottom edge at exactly 0", {0, 10}, {400, 20}, {0, -30}, {0, -25}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        gObjectManager.DestroyAll();
        mSpace = NewSpace("Main");
        CameraMovement* camera =
            MakeCamera(RegionEntries({0, 0}, {1000, 1000}, c.rangePosition, c.rangeSize, 20));
        MakePlayer(c.player);
        Steps(1);
        ExpectNear(camera->TargetPosition, c.target);
    }
}

// Found, the player pulls the camera onto its own position; from there the
// camera closes a tenth of the distance each step, whatever the frame time.
TEST_F(CameraMovementTest, TheCameraJumpsToThePlayerThenEasesATenthOfTheWayPerStep)
{
    CameraMovement* camera = MakeCamera(RegionEntries({0, 0}, {1000, 1000}, {0, 0}, {0, 0}, 20));
    ZGameObject* cameraObject = camera->mOwner;
    Place(cameraObject, {-40, 30});
    Steps(3);
    ExpectNear(LocalOf(cameraObject), {-40, 30}); // no player yet: the camera stays

    MakePlayer({6, 2});
    Steps(1);
    EXPECT_NE(camera->Player, nullptr);
    EXPECT_EQ(camera->PlayerStates, nullptr); // a player without its script: no mask factor
    ExpectNear(LocalOf(cameraObject), {6.0f, 2.5f});
    FrameRateController::GetInstance()->mDeltaTime = 0.25;
    Steps(1);
    ExpectNear(LocalOf(cameraObject), {6.0f, 2.0f + 5.0f * (1.0f - 0.9f * 0.9f)});
    Steps(200);
    ExpectNear(LocalOf(cameraObject), {6.0f, 7.0f}, 1e-3f);
}

TEST_F(CameraMovementTest, WithoutACameraOnItsObjectTheScriptOnlyFindsThePlayer)
{
    CameraMovement* camera = MakeCamera(json::array(), false);
    EXPECT_EQ(camera->ViewCamera, nullptr);
    MakePlayer({4, 1});
    Steps(5);
    EXPECT_NE(camera->Player, nullptr);
    ExpectNear(LocalOf(camera->mOwner), {4, 1});
}

// The target view height: the region's 20, 90 % of it under the mask, twice
// it while G is down. A player without its script has no mask to wear.
TEST_F(CameraMovementTest, TheMaskNarrowsTheViewAndGWidensIt)
{
    struct Case
    {
        bool script;
        bool mask;
        bool g;
        float height;
    };
    const Case cases[] = {
        {true, false, false, 20.0f}, {true, true, false, 18.0f},  {true, false, true, 40.0f},
        {true, true, true, 36.0f},   {false, false, true, 40.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << (c.script ? "" : "no script, ") << "mask " << c.mask << ", G " << c.g);
        gObjectManager.DestroyAll();
        mSpace = NewSpace("Main");
        Keyboard().Clear();
        CameraMovement* camera = MakeCamera(json::array());
        ZGameObject* player = MakePlayer({0, 0});
        if (c.script)
            AttachUninitialised<MovementStates>(player)->MaskOn = c.mask;
        if (c.g)
            Keyboard().Press(SDL_SCANCODE_G);
        Steps(1);
        EXPECT_EQ(camera->PlayerStates != nullptr, c.script);
        EXPECT_FLOAT_EQ(camera->TargetHeight, c.height);
        // The view eases toward it: 0.05 of the rest per step.
        EXPECT_NEAR(camera->ViewHeight, 20.0f + 0.05f * (c.height - 20.0f), 1e-4f);
        Steps(400);
        EXPECT_NEAR(mCamera->mViewRect.y, c.height, 1e-3f);
        EXPECT_NEAR(mCamera->mViewRect.x, c.height * 1.7777778f, 2e-3f);
    }
}

// From a region 20 high into one 30 high: the smoothstep blend carries the
// view to about 25 in 0.5 s of 1/60 s steps and hands over to easing, 0.05
// of the rest per step. The move blends along the same curve.
TEST_F(CameraMovementTest, CrossingIntoARegionThirtyHighBlendsToAboutTwentyFiveInHalfASecond)
{
    CameraMovement* camera =
        MakeCamera(Concat({RegionEntries({-50, 0}, {100, 100}, {0, 0}, {0, 0}, 20),
                           RegionEntries({50, 0}, {100, 100}, {0, 0}, {0, 0}, 30)}));
    ZGameObject* player = MakePlayer({-10, 0});
    Steps(300);
    ASSERT_NEAR(camera->ViewHeight, 20.0f, 1e-3f);
    ASSERT_FALSE(camera->Blending);
    const Vec2 start = LocalOf(camera->mOwner);

    Place(player, {10, 0});
    Steps(1);
    EXPECT_EQ(camera->CurrentRegion, 1);
    EXPECT_TRUE(camera->Blending);
    float previous = camera->ViewHeight;
    for (int step = 2; step < 30; ++step)
    {
        Steps(1);
        EXPECT_TRUE(camera->Blending) << "step " << step;
        EXPECT_GE(camera->ViewHeight, previous) << "step " << step;
        previous = camera->ViewHeight;
    }
    Steps(1); // the thirtieth: 0.5 s in
    EXPECT_FALSE(camera->Blending);
    EXPECT_FLOAT_EQ(camera->BlendTime, 0.0f);
    EXPECT_NEAR(camera->ViewHeight, 25.0f, 0.05f);
    EXPECT_NEAR(mCamera->mViewRect.y, camera->ViewHeight, 1e-5f);
    // Halfway along the curve between where the blend began and the target.
    ExpectNear(LocalOf(camera->mOwner), Scale(Add(start, camera->TargetPosition), 0.5f), 0.05f);

    const float handedOver = camera->ViewHeight;
    Steps(1);
    EXPECT_NEAR(camera->ViewHeight, 0.95f * handedOver + 0.05f * 30.0f, 1e-4f);
    Steps(400);
    EXPECT_NEAR(camera->ViewHeight, 30.0f, 1e-3f);
}

// A frame time far longer than the blend ends it at the target, not beyond.
TEST_F(CameraMovementTest, ALongFrameDuringABlendEndsItAtTheTarget)
{
    CameraMovement* camera =
        MakeCamera(Concat({RegionEntries({-50, 0}, {100, 100}, {0, 0}, {0, 0}, 20),
                           RegionEntries({50, 0}, {100, 100}, {0, 0}, {0, 0}, 30)}));
    ZGameObject* player = MakePlayer({-10, 0});
    Steps(300);
    Place(player, {10, 0});
    Steps(2);
    FrameRateController::GetInstance()->mDeltaTime = 5.0;
    Steps(1);
    EXPECT_FALSE(camera->Blending);
    EXPECT_FLOAT_EQ(camera->ViewHeight, 30.0f);
    ExpectNear(LocalOf(camera->mOwner), camera->TargetPosition);
}

// At a region change the player's offset from the floor below it goes to
// the console; with nothing below, no line.
TEST_F(CameraMovementTest, ARegionChangeWritesThePlayersOffsetFromTheFloorBelow)
{
    for (const bool floor : {true, false})
    {
        SCOPED_TRACE(floor ? "a floor below" : "nothing below");
        gObjectManager.DestroyAll();
        mSpace = NewSpace("Main");
        CameraMovement* camera =
            MakeCamera(Concat({RegionEntries({-50, 0}, {100, 100}, {0, 0}, {0, 0}, 20),
                               RegionEntries({50, 0}, {100, 100}, {0, 0}, {0, 0}, 30)}));
        if (floor)
            MakeFloor({7.5f, -2.0f}, {40.0f, 2.0f});
        ZGameObject* player = MakePlayer({-10, 3});
        Steps(2);
        Place(player, {10, 3});
        testing::internal::CaptureStdout();
        Steps(1);
        Steps(1); // no change: no second line
        const std::string console = testing::internal::GetCapturedStdout();
        EXPECT_EQ(camera->CurrentRegion, 1);
        EXPECT_EQ(console, floor ? "New FLoorPosVec: 2.5 5\n" : "");
    }
}

// With no region left, selecting adds the fallback region and starts no
// blend.
TEST_F(CameraMovementTest, SelectingWithNoRegionsAddsTheFallbackRegion)
{
    CameraMovement* camera = MakeCamera(json::array());
    camera->Regions.clear();
    camera->CurrentRegion = CameraMovement::kNoRegion;
    camera->Player = MakePlayer({300, 0});
    camera->SelectRegion();
    ASSERT_EQ(camera->Regions.size(), 1u);
    ExpectNear(camera->Regions[0].Position, {-10, 1});
    ExpectNear(camera->Regions[0].Size, {100, 100});
    ExpectNear(camera->Regions[0].RangeSize, {100, 100});
    EXPECT_EQ(camera->CurrentRegion, 0);
    EXPECT_FALSE(camera->Blending);
}

// Regions added while the camera works in one leave it working in the same
// region: the current region is an index.
TEST_F(CameraMovementTest, AddingRegionsKeepsTheCurrentRegion)
{
    CameraMovement* camera =
        MakeCamera(Concat({RegionEntries({0, 0}, {10, 10}, {0, 0}, {0, 0}, 20),
                           RegionEntries({8, 0}, {10, 10}, {0, 0}, {0, 0}, 24)}));
    camera->Player = MakePlayer({12, 0});
    camera->SelectRegion();
    ASSERT_EQ(camera->CurrentRegion, 1);
    for (int i = 0; i < 100; ++i)
        camera->AddRegion({1000.0f + static_cast<float>(i), 0}, {1, 1}, {0, 0}, {0, 0}, 50);
    ASSERT_NE(camera->CurrentRegionRecord(), nullptr);
    EXPECT_FLOAT_EQ(camera->CurrentRegionRecord()->ViewHeight, 24.0f);
    ExpectNear(camera->CurrentRegionRecord()->Position, {8, 0});
}
