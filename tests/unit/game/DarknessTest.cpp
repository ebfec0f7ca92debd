// The darkness overlay: centred on the camera, 2.9 times its view, fading in
// by 15 alpha per second up to 2.
#include "game/Darkness.h"

#include "core/FrameRateController.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "game/AnimatorMGR.h"
#include "graphics/Camera.h"
#include "graphics/Renderable.h"
#include "support/ScopedFrameTime.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// A copy of the values the overlay script may change, so that a result taken after one step stays
// as it was while later steps run.
struct Overlay
{
    float x;
    float y;
    float scaleX;
    float scaleY;
    float alpha;
};

class DarknessTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        // At this frame time a step adds 15 / 60 = 0.25 alpha, the unit behind the alpha values
        // expected below.
        FrameRateController::GetInstance()->mDeltaTime = 1.0 / 60.0;
        mSpace = NewSpace("Main");
    }

    // It gets no position, because the overlay needs the player to exist but takes its place from
    // the camera.
    ZGameObject* MakePlayer()
    {
        ZGameObject* player = ChildOf(mSpace, "Player");
        player->mTags.push_back("Player");
        return player;
    }

    // A "Camera"-tagged object at (3, 4), seeing 32 x 18, with its Camera
    // unless `withCamera` is false.
    ZGameObject* MakeCamera(bool withCamera = true)
    {
        ZGameObject* object = ChildOf(mSpace, "Cam");
        object->mTags.push_back("Camera");
        object->mTransform->mLocal.positionX = 3.0f;
        object->mTransform->mLocal.positionY = 4.0f;
        object->UpdateWorldTransform();
        // Without the component the object still carries the tag, so it can be found but offers no
        // view to measure.
        if (withCamera)
            static_cast<Camera*>(object->AddComponent(std::make_unique<Camera>()))->mViewRect = {
                32.0f, 18.0f};
        return object;
    }

    // The overlay at (-1, -1), 1 x 1, with its sprite at alpha 0 unless
    // `withSprite` is false.
    Darkness* MakeOverlay(bool withSprite = true)
    {
        mOverlay = ChildOf(mSpace, "Darkness");
        // The start differs from the camera's place and view in every value, so any write by the
        // script shows up.
        Transform& local = mOverlay->mTransform->mLocal;
        local.positionX = -1.0f;
        local.positionY = -1.0f;
        if (withSprite)
        {
            mSprite = static_cast<Renderable*>(mOverlay->AddComponent(
                std::make_unique<Renderable>("Data/Sprites/Darkness.png", 0.016, 1)));
            mSprite->mAlpha = 0.0f;
        }
        return static_cast<Darkness*>(mOverlay->AddComponent(std::make_unique<Darkness>()));
    }

    // A missing sprite reads as alpha 0, which lets the case without one share the same check as
    // the others.
    Overlay Now() const
    {
        const Transform& local = mOverlay->mTransform->mLocal;
        return {local.positionX, local.positionY, local.scaleX, local.scaleY,
                mSprite != nullptr ? mSprite->mAlpha : 0.0f};
    }

    static void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            AnimatorMGR::GetInstance()->Update();
    }

    ScopedFrameTime mFrameTime;
    ZGameObject* mSpace = nullptr;
    ZGameObject* mOverlay = nullptr;
    // Null means the overlay has no sprite. MakeOverlay sets it only when it makes one, so it must
    // be cleared by hand whenever the world is emptied.
    Renderable* mSprite = nullptr;
};
} // namespace

TEST_F(DarknessTest, TheOverlayCoversTheCamerasViewAndFadesInToTwo)
{
    MakePlayer();
    MakeCamera();
    MakeOverlay();
    // Place and size are right after a single step, 92.8 x 52.2 around the camera; only the alpha
    // builds up over time.
    Steps(1);
    const Overlay first = Now();
    EXPECT_FLOAT_EQ(first.x, 3.0f);
    EXPECT_FLOAT_EQ(first.y, 4.0f);
    EXPECT_FLOAT_EQ(first.scaleX, 2.9f * 32.0f);
    EXPECT_FLOAT_EQ(first.scaleY, 2.9f * 18.0f);
    EXPECT_FLOAT_EQ(first.alpha, 0.25f);

    // Seven steps in all give 7 x 0.25 = 1.75, the eighth reaches 2.0, and the next ten must not
    // go past it.
    Steps(6);
    EXPECT_NEAR(Now().alpha, 1.75f, 1e-5f);
    Steps(1);
    EXPECT_FLOAT_EQ(Now().alpha, 2.0f);
    Steps(10);
    EXPECT_FLOAT_EQ(Now().alpha, 2.0f);
    // A sprite brighter than the cap is brought down to it.
    mSprite->mAlpha = 3.0f;
    Steps(1);
    EXPECT_FLOAT_EQ(Now().alpha, 2.0f);
}

// Nothing changes until the player and a "Camera"-tagged object both exist,
// nor while the camera object lacks its Camera or the overlay its sprite.
TEST_F(DarknessTest, AStepWithoutPlayerCameraOrSpriteChangesNothing)
{
    struct Case
    {
        const char* what;
        bool player;
        bool cameraObject;
        bool camera;
        bool sprite;
    };
    const Case cases[] = {
        {"no player", false, true, true, true},
        {"no camera object", true, false, true, true},
        {"a camera object without its Camera", true, true, false, true},
        {"an overlay without its sprite", true, true, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        gObjectManager.DestroyAll();
        mSpace = NewSpace("Main");
        // DestroyAll has taken the old sprite with it, and Now() would read through the old
        // pointer in the case that makes no new one.
        mSprite = nullptr;
        if (c.player)
            MakePlayer();
        if (c.cameraObject)
            MakeCamera(c.camera);
        Darkness* darkness = MakeOverlay(c.sprite);
        // Three working steps would have brought the alpha to 0.75, so a leak past any of the
        // conditions is plain to see.
        Steps(3);
        const Overlay now = Now();
        EXPECT_FLOAT_EQ(now.x, -1.0f);
        EXPECT_FLOAT_EQ(now.y, -1.0f);
        EXPECT_FLOAT_EQ(now.scaleX, 1.0f);
        EXPECT_FLOAT_EQ(now.scaleY, 1.0f);
        EXPECT_FLOAT_EQ(now.alpha, 0.0f);
        // The two searches do not depend on each other: each object that exists is stored, even
        // when the step then goes no further for want of the rest.
        EXPECT_EQ(darkness->Player != nullptr, c.player);
        EXPECT_EQ(darkness->CameraObject != nullptr, c.cameraObject);
    }
}

// Found late, the pair is kept; the overlay then follows the camera's world
// position.
TEST_F(DarknessTest, ThePlayerAndCameraFoundLateAreKept)
{
    Darkness* darkness = MakeOverlay();
    // These steps must not count towards the fade, or the final alpha would be 1.0.
    Steps(2);
    EXPECT_FLOAT_EQ(Now().alpha, 0.0f);
    MakePlayer();
    ZGameObject* camera = MakeCamera();
    Steps(1);
    EXPECT_EQ(darkness->CameraObject, camera);
    EXPECT_FLOAT_EQ(Now().x, 3.0f);
    camera->mTransform->mLocal.positionX = -8.0f;
    // The overlay reads the world position, so the new local x has no effect until this refresh.
    camera->UpdateWorldTransform();
    Steps(1);
    EXPECT_FLOAT_EQ(Now().x, -8.0f);
    // Only the two steps with both objects present count: 2 x 0.25 = 0.5.
    EXPECT_NEAR(Now().alpha, 0.5f, 1e-6f);
}
