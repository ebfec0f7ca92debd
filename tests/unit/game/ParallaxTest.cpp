// Backgrounds that move with the camera "CAM_2" at a scaled copy of its
// position.
#include "game/Parallax.h"

#include "core/FrameRateController.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "game/AnimatorMGR.h"
#include "support/ScopedFrameTime.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

using nlohmann::json;

namespace
{
// Builds one object entry for a level, with scale 1 and no rotation so that positions stay easy to
// compare. When left out, `children` is JSON null while `comps` is an empty array.
json Tree(const std::string& name, Vec2 position, json comps = json::array(),
          json children = nullptr)
{
    return {{".Obj:", nullptr},
            {".name", name},
            {"Position", {{"x", position.x}, {"y", position.y}}},
            {"Scale", {{"x", 1}, {"y", 1}}},
            {"Orientation", 0},
            {"Z-Order", 0},
            {"comps", std::move(comps)},
            {"children", std::move(children)}};
}

Vec2 LocalOf(const ZGameObject* object)
{
    return {object->mTransform->mLocal.positionX, object->mTransform->mLocal.positionY};
}

void PlaceAt(ZGameObject* object, Vec2 position)
{
    object->mTransform->mLocal.positionX = position.x;
    object->mTransform->mLocal.positionY = position.y;
}

class ParallaxTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        AnimatorMGR::GetInstance()->Initialize();
    }

    // Goes through the script manager rather than calling Parallax directly, so a script is
    // stepped only if it is registered there.
    static void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            AnimatorMGR::GetInstance()->Update();
    }

    ScopedFrameTime mFrameTime; // loading ends a frame and measures it

    // A level as a parallax level is laid out: the background's space with
    // its own "CAM", then the followed space whose "CAM" loads as "CAM_2".
    void LoadParallaxLevel(Vec2 camera)
    {
        const json back = Tree(
            "Back", {0, 0}, json::array(),
            json::array({Tree("CAM", {0, 0}),
                         Tree("Hills", {50, 50}, json::array({json{{".type", "Parallax"}}}))}));
        const json game = Tree("Game", {0, 0}, json::array(), json::array({Tree("CAM", camera)}));
        mScratch.Write("Data/Levels/Parallax.json",
                       json{{"..Spaces", json::array({back, game})}}.dump(4));
        // Puts the frame's start one second back before the load, so a frame measured while
        // loading comes out at least about a second long instead of near zero.
        FrameRateController::GetInstance()->mFrameStart = GetTimeSeconds() - 1.0;
        gObjectManager.LoadLevel("Parallax.json");
    }
};
} // namespace

TEST_F(ParallaxTest, TheSecondSpacesCameraLeadsAndTheBackgroundTakesAScaledCopy)
{
    struct Case
    {
        Vec2 camera;
        Vec2 expected;
    };
    // With a Factor of (1.2, 0.2), a camera at (-5, 20) gives (-5 * 1.2, 20 * 0.2) = (-6, 4).
    // Hills is placed at (50, 50) in the level, so the (0, 0) case also shows that the placed
    // position is replaced, not added to.
    const Case cases[] = {
        {{10, 10}, {12, 2}}, {{0, 0}, {0, 0}}, {{-5, 20}, {-6, 4}}, {{100, -50}, {120, -10}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "camera at (" << c.camera.x << ", " << c.camera.y << ")");
        // Each pass loads the level again and looks up the same numbered names, so the numbering
        // has to start over with a load.
        LoadParallaxLevel(c.camera);
        ZGameObject* hills = gObjectManager.FindByName("Hills_1");
        ASSERT_NE(hills, nullptr);
        ASSERT_NE(gObjectManager.FindByName("CAM_1"), nullptr);
        ZGameObject* followed = gObjectManager.FindByName("CAM_2");
        ASSERT_NE(followed, nullptr);
        // Both cameras are written as "CAM" in the level, so this pins the number 2 to the one in
        // the second space. With the spaces swapped, the background would follow its own camera.
        ASSERT_EQ(followed->mSpace->mName, "Game_1");

        auto* parallax = static_cast<Parallax*>(hills->FindComponent("Parallax"));
        ASSERT_NE(parallax, nullptr);
        EXPECT_FLOAT_EQ(parallax->Factor.x, 1.2f);
        EXPECT_FLOAT_EQ(parallax->Factor.y, 0.2f);
        // Read before "CAM_2" was, the script finds it at its first step and
        // follows from the next.
        Steps(1);
        EXPECT_EQ(parallax->CameraObject, followed);
        Steps(1);
        // Near 120 neighbouring floats lie about 7.6e-6 apart, so the tolerance is wider here than
        // for the small values below.
        EXPECT_NEAR(LocalOf(hills).x, c.expected.x, 1e-4f);
        EXPECT_NEAR(LocalOf(hills).y, c.expected.y, 1e-4f);

        // The camera is already held, so one step is enough. Offset is added after the scaling: x
        // is 1 * 1.2 + 3 = 4.2 and y is -1 * 0.2 + 4 = 3.8.
        PlaceAt(followed, {1, -1});
        parallax->Offset = {3, 4};
        Steps(1);
        EXPECT_NEAR(LocalOf(hills).x, 1.2f + 3.0f, 1e-5f);
        EXPECT_NEAR(LocalOf(hills).y, -0.2f + 4.0f, 1e-5f);
    }
}

TEST_F(ParallaxTest, WithoutCamTwoTheBackgroundStaysAndLooksAgainEachStep)
{
    Space* space = NewSpace("Back");
    ZGameObject* hills = ChildOf(space, "Hills");
    PlaceAt(hills, {7, 8});
    auto* parallax = static_cast<Parallax*>(hills->AddComponent(std::make_unique<Parallax>()));
    Steps(3);
    EXPECT_EQ(parallax->CameraObject, nullptr);
    EXPECT_FLOAT_EQ(LocalOf(hills).x, 7.0f);
    EXPECT_FLOAT_EQ(LocalOf(hills).y, 8.0f);

    ZGameObject* camera = ChildOf(NewSpace("Game"), "CAM_2");
    PlaceAt(camera, {10, 10});
    // The first step finds the late camera and the second follows it. The result is (12, 2), with
    // nothing left of the earlier (7, 8).
    Steps(2);
    EXPECT_EQ(parallax->CameraObject, camera);
    EXPECT_NEAR(LocalOf(hills).x, 12.0f, 1e-5f);
    EXPECT_NEAR(LocalOf(hills).y, 2.0f, 1e-5f);
}
