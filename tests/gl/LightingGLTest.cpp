// Lights drawn by the renderer: the mask space that the lights of a level
// share, the light objects that follow their lights into the mask camera's
// render target, lights switched off or added in the editor, and the render
// targets' GPU objects once the world is gone. The level's pictures load from
// the repository's Data.
#include "FrameTest.h"
#include "TexturePicture.h"

#include "core/MaskSpace.h"
#include "core/Space.h"
#include "core/TransformComp.h"
#include "core/WorldQueries.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "graphics/Camera.h"
#include "graphics/Lighting.h"
#include "graphics/RenderTarget.h"
#include "graphics/Renderable.h"
#include "graphics/Texture.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

using nlohmann::json;

namespace
{
constexpr int kLit = 128; // a mask pixel under a light's centre is brighter
constexpr int kDark = 16; // and one far from every light darker than this

json ObjectJson(const std::string& name, float x, float y, json comps)
{
    return {{".Obj:", nullptr},
            {".name", name},
            {"Position", {{"x", x}, {"y", y}}},
            {"Scale", {{"x", 1.0}, {"y", 1.0}}},
            {"Orientation", 0.0},
            {"Z-Order", 0.0},
            {"comps", std::move(comps)},
            {"children", nullptr}};
}

// A camera seeing 32 x 18 world units; with `targetWidth` > 0 it draws into
// a render target of that size (9/16 as high).
json CameraJson(int targetWidth = 0)
{
    json camera = {{".type", "Camera"},
                   {"mNear", 1.0},
                   {"mFar", 1000.0},
                   {"mViewportPosition", {{"x", 0.0}, {"y", 0.0}}},
                   {"mViewportDimension", {{"x", 32.0}, {"y", 18.0}}},
                   {"mHasTargetTexture", targetWidth > 0},
                   {"mRenderOrder", 0},
                   {"mTargeting", false},
                   {"mHasMask", false}};
    if (targetWidth > 0)
    {
        camera["mTargetWidth"] = targetWidth;
        camera["mTargetHeight"] = targetWidth * 9 / 16;
    }
    return camera;
}

json LightingJson(float radius)
{
    return {{".type", "Lighting"}, {"radius", radius}};
}

// A level with one space "Main": its camera first, then two lamps. Read, the
// objects are "Main_1", "Cam_1", "Lamp_1" and "Torch_1", and the mask space
// "MaskMain_1".
json TwoLampLevel(int cameraTargetWidth = 0)
{
    json main = ObjectJson("Main", 0, 0, json::array());
    main["children"] = {ObjectJson("Cam", 0, 0, json::array({CameraJson(cameraTargetWidth)})),
                        ObjectJson("Lamp", -8, 0, json::array({LightingJson(2.0f)})),
                        ObjectJson("Torch", 6, 3, json::array({LightingJson(1.5f)}))};
    return {{"..Spaces", json::array({main})}};
}

constexpr const char* kLevelMask = "MaskMain_1";

Lighting* LightingOf(const char* objectName)
{
    ZGameObject* object = gObjectManager.FindByName(objectName);
    return object != nullptr ? static_cast<Lighting*>(object->FindComponent("Lighting")) : nullptr;
}

Camera* MaskCamera(const std::string& maskName = kLevelMask)
{
    const Space* mask = GraphicsManager::GetInstance()->FindSpaceByName(maskName);
    if (mask == nullptr || mask->mChildren.empty())
        return nullptr;
    return mask->mChildren.front()->GetExactComponent<Camera>();
}

bool SameBlock(const Transform& a, const Transform& b)
{
    return a.positionX == b.positionX && a.positionY == b.positionY && a.scaleX == b.scaleX &&
           a.scaleY == b.scaleY && a.rotation == b.rotation && a.zOrder == b.zOrder;
}

// The GL names of a render target.
struct TargetNames
{
    GLuint framebuffer = 0;
    GLuint texture = 0;
    GLuint renderbuffer = 0;
};

TargetNames NamesOfTarget(const RenderTarget& target)
{
    return {target.mFramebuffer, target.mColor->mId, target.mDepthBuffer};
}

class LightingGL : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        Graphics().Initialize(); // the creators of the level's cameras and lights
        mLoadFinishedBefore = gObjectManager.mLoadFinished;
        gObjectManager.mLoadFinished = true; // no load running: the editor's case
    }
    void TearDown() override
    {
        FrameTest::TearDown();
        gObjectManager.mLoadFinished = mLoadFinishedBefore;
    }

    void ReadLevel(const json& level)
    {
        const ScopedWorkingDirectory inRepository(DataRoot());
        std::istringstream in(level.dump());
        gObjectManager.mLoadFinished = false;
        const bool read = gObjectManager.ReadLevel(in, "LightingGL.json");
        gObjectManager.mLoadFinished = true;
        ASSERT_TRUE(read);
    }

    // One frame of the game: the world update, then the drawing.
    void Frame()
    {
        UpdateAllTransforms();
        DrawOnly();
    }
    // A frame without the world update before it.
    void DrawOnly()
    {
        // The first light made outside loading reads its picture.
        const ScopedWorkingDirectory inRepository(DataRoot());
        Graphics().RenderFrame();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // The pixel of `camera`'s target (or the window) at world point (x, y).
    std::array<int, 2> OnScreen(const Camera& camera, float x, float y) const
    {
        int width = 0;
        int height = 0;
        mGraphics->WindowSize(width, height);
        const Viewport viewport = LetterboxViewport(width, height);
        const Transform& at = camera.mOwner->mTransform->mLocal;
        const float u = (x - at.positionX) / camera.mViewRect.x + 0.5f;
        const float v = (y - at.positionY) / camera.mViewRect.y + 0.5f;
        return {static_cast<int>(viewport.x + u * viewport.width),
                static_cast<int>(viewport.y + v * viewport.height)};
    }

    // The brightness of the light mask at world point (x, y).
    int MaskAt(float x, float y, const std::string& maskName = kLevelMask) const
    {
        const Camera* mask = MaskCamera(maskName);
        if (mask == nullptr || mask->mTargetTexture == nullptr)
            return -1;
        const auto [px, py] = OnScreen(*mask, x, y);
        return ReadTexture(mask->mTargetTexture->mColor->mId).At(px, py)[0];
    }

    static void Move(ZGameObject& object, float x, float y)
    {
        object.mTransform->mLocal.positionX = x;
        object.mTransform->mLocal.positionY = y;
    }

    bool mLoadFinishedBefore = false;
};
} // namespace

TEST_F(LightingGL, TheTwoLightsOfALevelShareOneMaskSpaceAndEachFollowsItsOwnLight)
{
    ReadLevel(TwoLampLevel());
    if (HasFatalFailure())
        return;
    Lighting* lamp = LightingOf("Lamp_1");
    Lighting* torch = LightingOf("Torch_1");
    ASSERT_NE(lamp, nullptr);
    ASSERT_NE(torch, nullptr);

    const auto masks = std::count_if(gObjectManager.mObjects.begin(), gObjectManager.mObjects.end(),
                                     [](const ZGameObject* top)
                                     { return dynamic_cast<const MaskSpace*>(top) != nullptr; });
    EXPECT_EQ(masks, 1);
    Space* mask = Graphics().FindSpaceByName(kLevelMask);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(NamesOf(mask->mChildren), (std::vector<std::string>{"MaskCam_1", "Light", "Light"}));
    EXPECT_EQ(lamp->mLightObject->mLinkedObject, lamp->mOwner);
    EXPECT_EQ(torch->mLightObject->mLinkedObject, torch->mOwner);
    EXPECT_EQ(lamp->mOwner->mTransform->mLocal.scaleX, 4.0f);
    EXPECT_EQ(torch->mOwner->mTransform->mLocal.scaleX, 3.0f);
    const Camera* cam = FindSpaceCamera(lamp->mOwner);
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->mHasMask);
    EXPECT_EQ(cam->mMaskTexture, MaskCamera()->mTargetTexture.get());

    // Both lamps move; after a frame each light sits on its own lamp, and the
    // frame after it the mask shows them there.
    Move(*lamp->mOwner, -10, -4);
    Move(*torch->mOwner, 9, 4);
    lamp->mOwner->mTransform->mLocal.zOrder = 2.0f;
    for (int frame = 0; frame < 2; ++frame)
        Frame();
    for (const Lighting* light : {lamp, torch})
    {
        SCOPED_TRACE(light->mOwner->mName);
        EXPECT_TRUE(
            SameBlock(light->mLightObject->mTransform->mWorld, light->mOwner->mTransform->mWorld));
    }
    EXPECT_GT(MaskAt(-10, -4), kLit) << "under the lamp";
    EXPECT_GT(MaskAt(9, 4), kLit) << "under the torch";
    EXPECT_LT(MaskAt(-8, 0), kDark) << "where the lamp was";
    EXPECT_LT(MaskAt(0, 0), kDark) << "between them";
    EXPECT_LT(MaskAt(-10, 0), kDark) << "beyond the lamp's radius";

    // The lights draw nothing in their own space.
    const auto [x, y] = OnScreen(*cam, -10, -4);
    unsigned char rgb[3] = {1, 1, 1};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    EXPECT_EQ(std::vector<int>(rgb, rgb + 3), (std::vector<int>{0, 0, 0}));
}

// Render copies the lamp's world block onto its light only while the
// Lighting is active (the world update, which also copies it, is left out
// here). A light switch clears the Lighting's and the light sprite's flags:
// the light stays where it was and is gone from the mask.
TEST_F(LightingGL, AnInactiveLightingLeavesItsLightWhereItWas)
{
    ReadLevel(TwoLampLevel());
    if (HasFatalFailure())
        return;
    Lighting* lamp = LightingOf("Lamp_1");
    Lighting* torch = LightingOf("Torch_1");
    ASSERT_NE(lamp, nullptr);
    ASSERT_NE(torch, nullptr);
    Frame();
    const Transform before = lamp->mLightObject->mTransform->mWorld;
    ASSERT_EQ(before.positionX, -8.0f);

    lamp->mActive = false;
    for (ZGameObject* owner : {lamp->mOwner, torch->mOwner})
    {
        owner->mTransform->mWorld.positionX += 5.0f;
        owner->mTransform->mWorld.zOrder = 3.0f;
    }
    DrawOnly();
    EXPECT_TRUE(SameBlock(lamp->mLightObject->mTransform->mWorld, before));
    EXPECT_TRUE(
        SameBlock(torch->mLightObject->mTransform->mWorld, torch->mOwner->mTransform->mWorld))
        << "the active one follows";

    lamp->mLightRenderable->mActive = false;
    DrawOnly();
    EXPECT_TRUE(SameBlock(lamp->mLightObject->mTransform->mWorld, before));
    EXPECT_LT(MaskAt(-8, 0), kDark) << "the switched-off light";
    EXPECT_GT(MaskAt(11, 3), kLit) << "the torch";
}

TEST_F(LightingGL, ALightingAddedOutsideLoadingGetsItsLightObjectAtItsFirstRender)
{
    Space* main = NewSpace("Main");
    ZGameObject* cam = ChildOf(main, "Cam");
    auto* camera = static_cast<Camera*>(cam->AddComponent(std::make_unique<Camera>()));
    camera->mViewRect = {32.0f, 18.0f};
    ZGameObject* lampObject = ChildOf(main, "Lamp");
    Move(*lampObject, 5, -2);
    Lighting* lamp = nullptr;
    {
        const ScopedWorkingDirectory inRepository(DataRoot());
        lamp = static_cast<Lighting*>(lampObject->AddComponent(std::make_unique<Lighting>()));
    }
    lamp->mRadius = 1.0f; // the editor's field; the next panel sizes the owner
    lampObject->mTransform->mLocal.scaleX = 2.0f;
    lampObject->mTransform->mLocal.scaleY = 2.0f;
    Space* mask = Graphics().FindSpaceByName("MaskMain");
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(lamp->mLightObject, nullptr);
    EXPECT_EQ(NamesOf(mask->mChildren), std::vector<std::string>{"MaskCam"});

    Frame();
    ASSERT_NE(lamp->mLightObject, nullptr);
    EXPECT_EQ(NamesOf(mask->mChildren), (std::vector<std::string>{"MaskCam", "Light"}));
    EXPECT_EQ(lamp->mLightObject->mLinkedObject, lampObject);
    ASSERT_NE(lamp->mLightRenderable, nullptr);
    ASSERT_NE(lamp->mLightRenderable->mDayTexture, nullptr);
    EXPECT_EQ(lamp->mLightRenderable->mDayTexture->mWidth, 128);
    EXPECT_TRUE(SameBlock(lamp->mLightObject->mTransform->mWorld, lampObject->mTransform->mWorld));

    Frame();
    EXPECT_EQ(mask->mChildren.size(), 2u) << "made once";
    EXPECT_GT(MaskAt(5, -2, "MaskMain"), kLit);
    EXPECT_LT(MaskAt(5, 0, "MaskMain"), kDark);
}

TEST_F(LightingGL, TheRenderTargetsGPUObjectsAreGoneOnceTheWorldIsDestroyed)
{
    ReadLevel(TwoLampLevel(64));
    if (HasFatalFailure())
        return;
    const Camera* cam = FindSpaceCamera(gObjectManager.FindByName("Lamp_1"));
    ASSERT_NE(cam, nullptr);
    ASSERT_NE(cam->mTargetTexture, nullptr);
    ASSERT_NE(MaskCamera(), nullptr);
    Frame();
    const std::vector<TargetNames> targets{NamesOfTarget(*cam->mTargetTexture),
                                           NamesOfTarget(*MaskCamera()->mTargetTexture)};
    for (const TargetNames& names : targets)
    {
        ASSERT_TRUE(glIsFramebuffer(names.framebuffer));
        ASSERT_TRUE(glIsTexture(names.texture));
        ASSERT_TRUE(glIsRenderbuffer(names.renderbuffer));
    }

    gObjectManager.DestroyAll();
    for (const TargetNames& names : targets)
    {
        EXPECT_FALSE(glIsFramebuffer(names.framebuffer)) << names.framebuffer;
        EXPECT_FALSE(glIsTexture(names.texture)) << names.texture;
        EXPECT_FALSE(glIsRenderbuffer(names.renderbuffer)) << names.renderbuffer;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(Graphics().mCameras.empty());
}
