// The camera's render targets and the light-mask set-up, which need a GL
// context.
#include "GLTestWindow.h"
#include "core/MaskSpace.h"
#include "core/Space.h"
#include "core/TransformComp.h"
#include "graphics/Camera.h"
#include "graphics/RenderTarget.h"
#include "support/WorldFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace
{
// Sets only the local position. The object owns the camera, so the returned pointer is good only
// as long as that object lives.
Camera* CameraIn(ZGameObject* space, const std::string& name, float x = 0, float y = 0)
{
    ZGameObject* object = ChildOf(space, name);
    object->mTransform->mLocal.positionX = x;
    object->mTransform->mLocal.positionY = y;
    return static_cast<Camera*>(object->AddComponent(std::make_unique<Camera>()));
}

// Compares addresses and never looks inside the camera, so the search itself needs no live object.
bool Registered(const Camera* camera)
{
    const auto& cameras = GraphicsManager::GetInstance()->mCameras;
    return std::find(cameras.begin(), cameras.end(), camera) != cameras.end();
}

// The mask camera of a space's mask space: the first child's camera.
Camera* MaskCameraOf(const std::string& maskSpaceName)
{
    const Space* mask = GraphicsManager::GetInstance()->FindSpaceByName(maskSpaceName);
    // Null covers both a mask space that does not exist and one without children, so a test can
    // assert on the result before using it.
    if (mask == nullptr || mask->mChildren.empty())
        return nullptr;
    return mask->mChildren.front()->GetExactComponent<Camera>();
}

// Adds a GL window to the world fixture. The window's size is kept because render targets made
// without a given size are expected to match it.
class CameraGL : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        mGraphics = &OpenTestWindow();
        // Fills both members, which the tests compare with the sizes of the render targets.
        mGraphics->WindowSize(mWindowWidth, mWindowHeight);
        // glGetError hands back one recorded error at a time, so it is called until none is left.
        // Otherwise an error from earlier work would be blamed on the test that checks next.
        while (glGetError() != GL_NO_ERROR)
        {
        }
    }
    void TearDown() override
    {
        // The window's framebuffer is bound last, after the world's teardown, so the next test
        // does not start with a render target still bound.
        WorldFixture::TearDown();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // A level space "Game" with a player and its camera "Cam" at (10, 5).
    Camera* GameCamera()
    {
        // Also sets mGame, so a test must call this before it uses mGame. The order 3 and the 960
        // x 540 view are values the mask camera is later checked against.
        mGame = NewSpace("Game");
        ChildOf(mGame, "Player");
        Camera* camera = CameraIn(mGame, "Cam", 10, 5);
        camera->mRenderOrder = 3;
        camera->mViewRect = {960, 540};
        return camera;
    }

    GraphicsManager* mGraphics = nullptr;
    // Not owned here; null until GameCamera runs, and dangling once the space has been destroyed.
    Space* mGame = nullptr;
    int mWindowWidth = 0;
    int mWindowHeight = 0;
};
} // namespace

// The second call must keep the target it finds: the address stays the same, so pointers that
// others hold to it remain good.
TEST_F(CameraGL, AddTargetTextureGivesOneWindowSizedTarget)
{
    // A window without a size would make the comparisons below pass with zeros.
    ASSERT_GT(mWindowWidth, 0);
    Camera camera;
    camera.AddTargetTexture();
    ASSERT_NE(camera.mTargetTexture, nullptr);
    const RenderTarget* target = camera.mTargetTexture.get();
    EXPECT_EQ(target->mColor->mWidth, mWindowWidth);
    EXPECT_EQ(target->mColor->mHeight, mWindowHeight);
    EXPECT_NE(target->mFramebuffer, 0u);

    camera.AddTargetTexture();
    EXPECT_EQ(camera.mTargetTexture.get(), target);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A saved camera carries the size of its target but not the picture: the texture entry is null,
// and loading makes a new target from the two numbers.
TEST_F(CameraGL, TheTargetsSizeIsSavedAndATargetOfThatSizeLoaded)
{
    Camera saved;
    saved.AddTargetTexture();
    json file;
    saved.ToJson(file);
    EXPECT_EQ(file.at("mHasTargetTexture"), true);
    // The JSON library treats 640 and 640.0 as equal, so the comparisons with the window size
    // would not notice a float; the type is checked separately.
    EXPECT_TRUE(file.at("mTargetWidth").is_number_integer());
    EXPECT_TRUE(file.at("mTargetHeight").is_number_integer());
    EXPECT_EQ(file.at("mTargetWidth"), mWindowWidth);
    EXPECT_EQ(file.at("mTargetHeight"), mWindowHeight);
    EXPECT_TRUE(file.at("mTargetTexture").is_null());

    file["mTargetWidth"] = 640;
    file["mTargetHeight"] = 360;
    Camera loaded;
    loaded.FromJson(file);
    ASSERT_NE(loaded.mTargetTexture, nullptr);
    EXPECT_EQ(loaded.mTargetTexture->mColor->mWidth, 640);
    EXPECT_EQ(loaded.mTargetTexture->mColor->mHeight, 360);

    json again;
    loaded.ToJson(again);
    EXPECT_EQ(again.at("mTargetWidth"), 640);
    EXPECT_EQ(again.at("mTargetHeight"), 360);

    // "mHasTargetTexture" false: the camera has no render target afterwards.
    file["mHasTargetTexture"] = false;
    // `loaded` still has its 640 x 360 target here, so this checks that loading removes an
    // existing one rather than merely not making one.
    loaded.FromJson(file);
    EXPECT_EQ(loaded.mTargetTexture, nullptr);

    // A size that is not a number fails like any malformed entry.
    file["mHasTargetTexture"] = true;
    file["mTargetHeight"] = "tall";
    EXPECT_THROW(loaded.FromJson(file), json::type_error);
}

// Checks the whole result of CreateMask: where the mask space stands in the object list, how its
// camera is set up, what the space camera holds in return, and that both cameras see through one
// transform.
TEST_F(CameraGL, CreateMaskBuildsAMaskCameraThatDrawsFirstAndSharesTheTransform)
{
    Camera* spaceCamera = GameCamera();
    Space* back = NewSpace("Back"); // a later level space: the mask still goes last
    ZGameObject* cameraObject = spaceCamera->mOwner;

    mGame->CreateMask();

    auto* maskSpace =
        dynamic_cast<MaskSpace*>(GraphicsManager::GetInstance()->FindSpaceByName("MaskGame"));
    ASSERT_NE(maskSpace, nullptr);
    EXPECT_EQ(gObjectManager.mObjects.back(), maskSpace);
    // Searching for `back` would give end() if it were absent, and that is not less than end() -
    // 1. The line therefore proves both that the space is listed and that it comes before the
    // mask.
    EXPECT_LT(std::find(gObjectManager.mObjects.begin(), gObjectManager.mObjects.end(), back),
              gObjectManager.mObjects.end() - 1);
    EXPECT_EQ(maskSpace->mSpace, nullptr);
    EXPECT_TRUE(maskSpace->mAlive);
    ASSERT_EQ(maskSpace->mChildren.size(), 1u);

    ZGameObject* maskObject = maskSpace->mChildren.front();
    EXPECT_EQ(maskObject->mName, "MaskCam");
    EXPECT_EQ(maskObject->mSpace, maskSpace);
    EXPECT_EQ(maskObject->mParent, maskSpace);
    // The pointer itself is shared, not a copy of the values, which is why later moves of the
    // space camera need no syncing. It also means that whichever object goes first must not leave
    // the other with a dangling transform.
    EXPECT_EQ(maskObject->mTransform, cameraObject->mTransform);
    const TransformComp* own = maskObject->GetExactComponent<TransformComp>();
    ASSERT_NE(own, nullptr); // still in its list, not used for the view
    EXPECT_NE(own, maskObject->mTransform);

    Camera* maskCamera = maskObject->GetExactComponent<Camera>();
    ASSERT_NE(maskCamera, nullptr);
    EXPECT_TRUE(Registered(maskCamera));
    // One less than the space camera's 3, so the mask is drawn before the camera that uses it.
    EXPECT_EQ(maskCamera->mRenderOrder, 2);
    EXPECT_FLOAT_EQ(maskCamera->mViewRect.x, 960);
    EXPECT_FLOAT_EQ(maskCamera->mViewRect.y, 540);
    EXPECT_EQ(maskCamera->mTargetSpaceName, "Game");
    EXPECT_EQ(maskCamera->mTargetCameraName, "Cam");
    EXPECT_EQ(maskCamera->mTargetCamera, spaceCamera);
    EXPECT_TRUE(maskCamera->mTargeting && maskCamera->mTargetViewRect &&
                maskCamera->mTargetPosition);
    ASSERT_NE(maskCamera->mTargetTexture, nullptr);
    EXPECT_EQ(maskCamera->mTargetTexture->mColor->mWidth, mWindowWidth);
    EXPECT_EQ(maskCamera->mTargetTexture->mColor->mHeight, mWindowHeight);
    EXPECT_FALSE(maskCamera->mHasMask);

    EXPECT_EQ(spaceCamera->mMaskSpaceName, "MaskGame");
    EXPECT_EQ(spaceCamera->mMaskObjectName, "MaskCam");
    EXPECT_TRUE(spaceCamera->mHasMask);
    // The space camera borrows the mask camera's target through a plain pointer and makes none of
    // its own. The pointer must therefore be cleared when that target is freed, which a later test
    // checks.
    EXPECT_EQ(spaceCamera->mMaskTexture, maskCamera->mTargetTexture.get());
    EXPECT_EQ(spaceCamera->mTargetTexture, nullptr);

    // One transform: moving the space camera moves the mask camera's view.
    cameraObject->mTransform->mLocal.positionX = -250;
    cameraObject->mTransform->mLocal.rotation = 0.3f;
    // With one transform and the same view size both matrices come from the same inputs, so they
    // are compared exactly, without a tolerance.
    EXPECT_EQ(maskCamera->ViewProjMatrix().m, spaceCamera->ViewProjMatrix().m);
}

// The counts and the mask pointer are taken after the first call; the second must change none of
// them. An unchanged pointer also means that the render target was not rebuilt.
TEST_F(CameraGL, CreateMaskTwiceBuildsOneMaskSpace)
{
    Camera* spaceCamera = GameCamera();
    mGame->CreateMask();
    const RenderTarget* mask = spaceCamera->mMaskTexture;
    const std::size_t topLevel = gObjectManager.mObjects.size();
    const std::size_t cameras = GraphicsManager::GetInstance()->mCameras.size();

    mGame->CreateMask();
    EXPECT_EQ(gObjectManager.mObjects.size(), topLevel);
    EXPECT_EQ(GraphicsManager::GetInstance()->mCameras.size(), cameras);
    const auto& spaces = GraphicsManager::GetInstance()->mSpaces;
    // rfind with position 0 can match only at the start, so this counts the spaces whose names
    // begin with "Mask".
    EXPECT_EQ(std::count_if(spaces.begin(), spaces.end(),
                            [](const Space* s) { return s->mName.rfind("Mask", 0) == 0; }),
              1);
    EXPECT_EQ(spaceCamera->mMaskTexture, mask);
}

TEST_F(CameraGL, DestroyAllTakesTheMaskDownFirstAndLeavesNothingRegistered)
{
    GameCamera();
    mGame->CreateMask();
    // The mask's place at the back of the list is confirmed before the teardown, since the mask
    // shares a transform and a render target with the space in front of it.
    ASSERT_EQ(gObjectManager.mObjects.back()->mName, "MaskGame");

    gObjectManager.DestroyAll();
    EXPECT_TRUE(gObjectManager.mObjects.empty());
    EXPECT_TRUE(GraphicsManager::GetInstance()->mCameras.empty());
    EXPECT_EQ(GraphicsManager::GetInstance()->FindSpaceByName("MaskGame"), nullptr);
    EXPECT_EQ(GraphicsManager::GetInstance()->FindSpaceByName("Game"), nullptr);
}

// The editor or a script may destroy the level space alone: the mask camera
// then stands on its own transform, where the space camera was, and follows
// nothing.
TEST_F(CameraGL, WhenTheSpaceGoesFirstTheMaskCameraKeepsATransformOfItsOwn)
{
    Camera* spaceCamera = GameCamera();
    mGame->CreateMask();
    Camera* maskCamera = MaskCameraOf("MaskGame");
    ASSERT_NE(maskCamera, nullptr);
    ZGameObject* maskObject = maskCamera->mOwner;
    // Copied by value while the space camera is alive, because `spaceCamera` must not be used
    // after the flush below.
    const Mat4 view = spaceCamera->ViewProjMatrix();

    gObjectManager.DestroyObject(mGame);
    // DestroyObject alone does not finish the removal; the flush completes it, so the checks come
    // after.
    gObjectManager.FlushDeletions();

    EXPECT_EQ(maskObject->mTransform, maskObject->GetExactComponent<TransformComp>());
    EXPECT_EQ(maskCamera->mTargetCamera, nullptr);
    // The mask camera's own transform must have taken over the last position, (10, 5), or the view
    // would jump when the space goes.
    EXPECT_EQ(maskCamera->ViewProjMatrix().m, view.m);
    EXPECT_TRUE(Registered(maskCamera));
    // The one camera left is the mask's; the space's has been taken off the list.
    EXPECT_EQ(GraphicsManager::GetInstance()->mCameras.size(), 1u);
}

// The reverse order: the space camera owns the shared transform, so removing the mask must neither
// free nor change it, and its position stays at 10.
TEST_F(CameraGL, WhenTheMaskGoesFirstTheSpaceCameraKeepsItsTransform)
{
    Camera* spaceCamera = GameCamera();
    mGame->CreateMask();
    ZGameObject* cameraObject = spaceCamera->mOwner;
    Space* maskSpace = GraphicsManager::GetInstance()->FindSpaceByName("MaskGame");

    gObjectManager.DestroyObject(maskSpace);
    gObjectManager.FlushDeletions();

    EXPECT_EQ(cameraObject->mTransform, cameraObject->GetExactComponent<TransformComp>());
    EXPECT_FLOAT_EQ(cameraObject->mTransform->mLocal.positionX, 10);
    EXPECT_TRUE(Registered(spaceCamera));
    EXPECT_EQ(GraphicsManager::GetInstance()->mCameras.size(), 1u);
    // Building the mask again works once the old one is gone.
    mGame->CreateMask();
    ASSERT_NE(MaskCameraOf("MaskGame"), nullptr);
    // The new mask has a new render target, and the space camera must point to that one.
    EXPECT_EQ(spaceCamera->mMaskTexture, MaskCameraOf("MaskGame")->mTargetTexture.get());
}

// A camera whose render target is freed must not leave a mask pointing into
// it (the renderer forgets it on the camera's word).
TEST_F(CameraGL, AMaskIsForgottenWithTheRenderTargetItShows)
{
    Camera* spaceCamera = GameCamera();
    mGame->CreateMask();
    ASSERT_NE(spaceCamera->mMaskTexture, nullptr);

    // There is no flush here, so the pointer must already be cleared by the time DestroyObject
    // returns, before the deletion is completed.
    gObjectManager.DestroyObject(GraphicsManager::GetInstance()->FindSpaceByName("MaskGame"));
    EXPECT_EQ(spaceCamera->mMaskTexture, nullptr);

    // Replacing a target by loading tells the renderer too.
    Camera* maskCamera = CameraIn(NewSpace("MaskBack"), "MaskCam");
    // This mask camera is built by hand. It is named "MaskCam", the object name CreateMask stored
    // in the space camera, so changing the space name is enough for AcquireMask to find it.
    maskCamera->AddTargetTexture();
    spaceCamera->mMaskSpaceName = "MaskBack";
    spaceCamera->AcquireMask();
    ASSERT_EQ(spaceCamera->mMaskTexture, maskCamera->mTargetTexture.get());
    json file;
    maskCamera->ToJson(file);
    // Loading with this flag false frees the target while its camera lives on, so the space
    // camera's pointer has to be cleared although no object was destroyed.
    file["mHasTargetTexture"] = false;
    maskCamera->FromJson(file);
    EXPECT_EQ(spaceCamera->mMaskTexture, nullptr);
}
